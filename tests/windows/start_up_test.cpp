// Start-up under its guard: a failure while the main window is created is shown in a box captioned
// "Zorvel" with the error icon (the message of an Exception, nothing for anything else), no window
// stays behind, and the exit code is 0.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "base/exception.h"
#include "forms/forms_win32.h"
#include "shell/start_up.h"
#include "system/system.h"
#include "tests/windows/message_box_watch.h"
#include "texts_utf16.h"

namespace {

// A main window whose creation fails in the way the test chooses.
class TBrokenForm : public TForm {
public:
    explicit TBrokenForm(TApplication& owner) : TForm(owner) { failure(); }

    static inline std::function<void()> failure;
};

constexpr FormLayout brokenForm{
    .className = "ZorvelBrokenForm",
    .caption = "broken",
    .width = 200,
    .height = 100,
};

const FormLayout& formLayout(const TBrokenForm&) { return brokenForm; }

TEST(StartUp, AFailureWhileTheWindowIsCreatedIsShownAndTheExitCodeIsZero) {
    const std::u16string japanese(texts_utf16::clipboardCannotOpen);
    struct Case {
        const char* name;
        std::function<void()> failure;
        std::u16string text;
    };
    const Case cases[] = {
        {"Exception", [&] { throw Exception(japanese); }, japanese},
        {"EOSError", [] { throw EOSError(u"Access denied.", 5); }, u"Access denied."},
        // Not of the Exception family: an empty box, whatever the exception says of itself.
        {"std::exception", [] { throw std::runtime_error("broken"); }, u""},
        {"anything else", [] { throw 42; }, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBrokenForm::failure = c.failure;
        TApplication application;
        // No window exists yet to own the box.
        MessageBoxWatch watch(nullptr);
        int exitCode = runGuarded(application, [](TApplication& started) {
            TBrokenForm* form = nullptr;
            startUp(started, form);
        });
        SeenMessageBox box = watch.result();
        EXPECT_EQ(exitCode, 0);
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.caption, u"Zorvel");
        EXPECT_EQ(box.text, c.text);
        EXPECT_TRUE(box.hasIcon);
        EXPECT_EQ(application.MainFormHandle(), nullptr);
        EXPECT_EQ(FindWindowA(brokenForm.className, nullptr), nullptr);
    }
}

TEST(StartUp, ThePreventionOfGhostWindowsIsFound) {
    // Windows 7 and later and Wine have the call; a wrong name would silently do nothing.
    EXPECT_TRUE(sys::disableWindowsGhosting());
}

}  // namespace
