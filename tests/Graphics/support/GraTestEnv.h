/*
 * Set-up fixes the display list and the message box handler but does not start the graphics layer:
 * that happens when a test calls start(), which is true if graInit returned 0.
 */
#pragma once
// A started graphics layer on the test's own window, with its message boxes
// captured and a known monitor list.

#include "Graphics/support/GfxTestWindow.h"
#include "Graphics/support/GraGlobals.h"
#include "Graphics/support/GraTestParams.h"

#include "Graphics/CGraMgrWin.h"
#include "Graphics/GraInit.h"
#include "Host/dxgi/DisplayList.h"
#include "Host/win32/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gfxtest {

class GraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.ok()) << SDL_GetError();
        dxgi::test::setAdapters({{"adapter", {{"screen", {0, 0, 1920, 1080}, {dxgi::test::mode(64, 48, 60, 1)}}}}});
        host::test::setMessageBoxHandler([this](const host::test::MessageBoxCall& call) {
            messages.push_back(call.text);
            return win32::IDOK;
        });
    }
    void TearDown() override
    {
        // The window still exists here, since the member is destroyed only after TearDown returns.
        releaseGraphicsGlobals();
        // The handler captures this fixture, so it has to be gone before the fixture is.
        host::test::setMessageBoxHandler(nullptr);
        dxgi::test::clearAdapters();
    }
    bool start()
    {
        GraInitParams p = smallGraParams();
        return graInit(&p) == 0;
    }

    TestWindow window;
    std::vector<std::string> messages;
};

} // namespace gfxtest
