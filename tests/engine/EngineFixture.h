#pragma once
// A running scene with one layer, a virtual clock of 1/60 s a frame, and the
// log captured, so tests can touch, wait and look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Globals.h"
#include "engine/core/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace enginetest {

constexpr double kFrame = 1.0 / 60.0;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetGlobals();
    auto& sm = eng::SceneManager::instance();
    eng::setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    auto scene = eng::Scene::create(sm.context());
    layer = scene->addChild(std::make_unique<eng::Layer>(sm.context()), 0);
    sm.runWithScene(std::move(scene));
  }
  void TearDown() override { eng::resetGlobals(); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) eng::SceneManager::instance().frame(kFrame);
  }
  static void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  eng::Layer* layer = nullptr;
  std::vector<std::string> logLines;
};

}  // namespace enginetest
