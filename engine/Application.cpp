/*
 * Keeps one process-wide pointer to the application constructed last.
 */
#include "engine/Application.h"

namespace eng {
namespace {
Application* g_instance = nullptr;
}

Application::Application() {
  g_instance = this;
}

Application::~Application() {
  // An older instance's end must not unregister a newer one.
  if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() {
  return g_instance;
}

}  // namespace eng
