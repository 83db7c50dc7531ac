// The start-up steps and their order, with an application object of the test's own on the
// simulated system: Windows is told not to ghost the window before anything else happens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/start_up.h"
#include "simulated/simulated_system.h"

namespace {

struct TestForm {};

// Records each step with how many system calls came before it.
class TestApplication {
public:
    void Initialize() { step("Initialize"); }
    template <class Form>
    void CreateForm(Form*& reference) {
        step("CreateForm with Title " + Title);
        reference = &form;
    }
    void Run() { step("Run"); }
    void ShowException(const Exception& exception) {
        step(std::string("ShowException ") + exception.what());
    }

    std::string Title;
    TestForm form;
    std::vector<std::string> steps;

private:
    void step(const std::string& name) {
        steps.push_back(name + " after " + std::to_string(sim::trace().size()) + " calls");
    }
};

TEST(StartUp, TurnsGhostingOffBeforeAnythingElse) {
    sim::reset();
    TestApplication application;
    TestForm* form = nullptr;
    startUp(application, form);
    EXPECT_EQ(sim::describedTrace(), std::vector<std::string>{"disableWindowsGhosting"});
    EXPECT_EQ(application.steps,
              (std::vector<std::string>{"Initialize after 1 calls",
                                        "CreateForm with Title Zorvel after 1 calls",
                                        "Run after 1 calls"}));
    EXPECT_EQ(form, &application.form);
}

TEST(StartUp, AFailureIsShownAndTheExitCodeIsZero) {
    sim::reset();
    TestApplication application;
    EXPECT_EQ(runGuarded(application, [](TestApplication&) { throw Exception(u"broken"); }), 0);
    EXPECT_EQ(runGuarded(application, [](TestApplication&) { throw 42; }), 0);
    EXPECT_EQ(application.steps, (std::vector<std::string>{"ShowException broken after 0 calls",
                                                           "ShowException  after 0 calls"}));
}

}  // namespace
