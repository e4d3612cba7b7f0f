// The frame state under test alone: reset state, a recording view and recording window hooks.
#pragma once

#include <gtest/gtest.h>

#include "ui_test_support.h"

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() { uitest::record_ui_hooks(); }

  uitest::UiState ui;
  uitest::RecordingFrameView view;
};
