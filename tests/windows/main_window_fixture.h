// A test that needs Zorvel's main window, built as the program builds it.
#pragma once

#include <gtest/gtest.h>

#include "forms/forms_win32.h"
#include "shell/Core.h"

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        application.Title = "Zorvel";
        application.Initialize();
        application.CreateForm(core);
        ASSERT_NE(core, nullptr);
        ASSERT_NE(core->Handle(), nullptr);
    }

    TApplication application;
    TCore* core = nullptr;
};
