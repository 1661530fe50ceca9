#include "platform/sdl/QuietAlsa.h"

#include <dlfcn.h>

namespace platform {
namespace {

extern "C" void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

}  // namespace

void quietAlsa() {
  // Kept open for the life of the process: the handler must stay registered.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;  // no ALSA, no complaints
  auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(&dropAlsaMessage);
}

}  // namespace platform
