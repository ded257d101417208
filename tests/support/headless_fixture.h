#pragma once

// A fresh headless world for each test: a Graphics of its own and the headless backend
// installed, a black screen with default colours and styles, no half-read extended key, a table
// of its own with a blank record, and the texts in Russian.

#include <gtest/gtest.h>

#include "draw/table.h"
#include "host/headless/headless_backend.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/language.h"
#include "platform/system.h"
#include "rules/game_state.h"

namespace zm {

class HeadlessTest : public ::testing::Test {
 public:
  ScopedGraphics graphics;
  HeadlessBackend backend;
  Table table;
  GameState& Game = table.state;

 protected:
  void SetUp() override {
    SetBackend(&backend);
    ResetGraphics();
    ResetKeyboard();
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
