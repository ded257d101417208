#pragma once

// A fresh headless world for each test: a Graphics of its own and the headless backend
// installed, a black screen with default colours and styles, no half-read extended key, a blank
// GameState and the texts in Russian.

#include <gtest/gtest.h>

#include "host/headless/headless_backend.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "shell/language.h"

namespace zm {

class HeadlessTest : public ::testing::Test {
 public:
  ScopedGraphics graphics;
  HeadlessBackend backend;

 protected:
  void SetUp() override {
    SetBackend(&backend);
    ResetGraphics();
    ResetKeyboard();
    Game = GameState{};
    SetTextLanguage(Language::kRussian);
  }
  // The backend dies with the fixture; a later use without a fresh one should stop loudly
  // rather than reach a dead object.
  void TearDown() override {
    SetBackend(nullptr);
    SetTextLanguage(Language::kRussian);
  }
};

}  // namespace zm
