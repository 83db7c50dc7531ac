// The simulated system's own state and trace, shared by its files (system_sim*.cpp) and by no
// other code.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "simulated/simulated_system.h"
#include "system/win_types.h"

namespace simulated {

inline constexpr DWORD errorSharingViolation = 32;
inline constexpr DWORD errorFileNotFound = 2;
inline constexpr DWORD errorAccessDenied = 5;
inline constexpr DWORD errorClipboardNotOpen = 1418;

struct SimulatedFile {
    std::string content;
    bool isFolder = false;
    bool heldForWriting = false;
};

struct SimulatedSystem {
    std::u16string moduleFileName;
    std::map<std::u16string, SimulatedFile, std::less<>> files;
    std::uint64_t clock = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::map<UINT, UINT> scanCodes;
    POINT cursor{};
    std::optional<DWORD> cursorError;
    bool clipboardOpen = false;
    std::map<UINT, std::string> clipboard;
    std::uint64_t clipboardHeldUntil = 0;
    int clipboardHoldAtOpen = 0;
    std::uint64_t clipboardHoldAtOpenUntil = 0;
    int clipboardOpens = 0;
    sim::Op failingClipboardOp = sim::Op::emptyClipboard;
    int failingClipboardCallsLeft = 0;
    DWORD failingClipboardError = 0;
    DWORD lastError = 0;
    bool tracing = true;
    UINT ansiCodePage = 932;
    LCID systemLocale = 0x0411;
    DWORD formatRegistrationError = 0;
    std::uint64_t operations = 0;
    std::vector<sim::Event> trace;
    struct Desktop {
        int left, top, width, height;
    };
    std::optional<Desktop> virtualDesktop;
    // The user's stop and the run's exact waits.
    struct KeyHold {
        std::uint64_t downAt = 0;
        std::uint64_t upAt = 0;
    };
    std::map<UINT, KeyHold> keyHolds;
    UINT keyAfterSends = 0;
    int sendsUntilKey = 0;
    std::uint64_t keyAfterSendsHoldMs = 0;
    bool timerPeriodRefused = false;
    int timerPeriodsHeld = 0;
    std::optional<DWORD> moduleFileNameError;
    std::uint64_t pauseOvershoot = 0;
    // The desktop: windows from the bottom to the top, the one in front, processes' levels.
    std::vector<sim::Window> windows;
    HWND foreground = nullptr;
    struct Integrity {
        DWORD level = 0x2000;
        bool readable = true;
    };
    std::map<DWORD, Integrity> integrity;
    // Changes due at a moment of the clock, and after a number of sends.
    std::multimap<std::uint64_t, std::function<void()>> changesAt;
    std::vector<std::pair<int, std::function<void()>>> changesAfterSends;
    int sendsUntilRefused = 0;
    bool sendsRefused = false;
    std::uint64_t injectedKeyLag = 0;
    int messageBoxAnswer = IDOK;
    std::u16string caption;
    std::uint64_t lastSendAt = 0;
    std::vector<UINT> lastSendPressed;
    // The clipboard's promised formats, its owner and the window holding it open.
    std::set<UINT> promisedFormats;
    HWND clipboardOwner = nullptr;
    HWND clipboardOpenWindow = nullptr;
    bool clipboardManager = false;
    // The procedures of Zorvel's windows, which the clipboard's messages to its owner go to.
    struct Procedure {
        sim::WindowProcedure procedure = nullptr;
        void* context = nullptr;
    };
    std::map<HWND, Procedure> windowProcedures;
    // Zorvel's thread handles what other threads send it (it waits): a read that needs the
    // owner's render is served at once.
    bool zorvelHandlesSent = false;
    // The clipboard manager, woken by Zorvel's close, waits for the render of the text it reads
    // until Zorvel's thread next handles sent messages.
    bool managerReadDue = false;
    // The target form's thread (system_sim_form.cpp).
    struct FormInput {
        enum class Kind { click, paste, tab, down, other } kind = Kind::other;
        std::uint64_t sentAt = 0;
        std::uint64_t pauseMs = 0;   // how long the thread is busy when it comes to this input
        bool answering = false;      // and whether it answers meanwhile
        bool onButton = false;       // a click on the button for one more record
        bool leavePauseSet = false;  // a Tab given the pause of the focus leaving its stop
        bool waitedForText = false;  // a paste that had to wait for its text's render
    };
    std::deque<FormInput> formQueue;
    std::uint64_t formBusyUntil = 0;
    bool formBusyAnswering = false;
    int formStop = 0;
    int formPastesComing = 0;                                     // pastes sent to the form so far
    std::map<int, std::pair<std::uint64_t, bool>> formPauses;     // by the paste's number
    std::map<int, std::pair<std::uint64_t, bool>> leavingPauses;  // by the stop left
    std::vector<sim::FormPaste> formPastes;
    bool formInHandler = false;     // the thread is inside the handler of an input
    bool formReadDue = false;       // a read waits to be answered as the handler returns
    bool formReadAnswered = false;  // and is answered: the input queued waits
    // The target form's fields, by Tab stop (system_sim_fields.cpp).
    struct FormField {
        sim::FieldOptions options;
        std::u16string text;
        std::size_t selectionStart = 0;  // the caret where it equals the end
        std::size_t selectionEnd = 0;
        int selection = 0;
    };
    std::vector<FormField> formFields;
    std::vector<sim::SavedRecord> savedRecords;
    bool singleTextBox = false;
};

// The virtual clock goes on by `ms`; the changes due meanwhile happen, and the form's thread
// handles what it can (system_sim.cpp).
void advanceClock(std::uint64_t ms);

// The top-level window of a window or of one of its children on the desktop; null for none
// (system_sim_desktop.cpp).
const sim::Window* findWindow(HWND handle);

// The ANSI code page's bytes as UTF-16, as the system converts them (system_sim.cpp).
std::u16string ansiToUtf16(std::string_view bytes);
// The UTF-16 text in clipboard data, up to its NUL (system_sim_clipboard.cpp).
std::u16string unicodeTextIn(const std::string& data);

// The fields of the form as reset() makes them.
std::vector<SimulatedSystem::FormField> freshFormFields();
// Whether the window is one of the form's fields, formField(0) to formField(formStops - 1).
bool isFormField(HWND window);
// The field of a window that is one of the form's fields on the desktop, or null
// (system_sim_fields.cpp).
SimulatedSystem::FormField* fieldOf(HWND window);
// The class of a control of the field's kind: "Edit", "ComboBox", "ListBox", or the form's own.
std::u16string fieldClassName(const SimulatedSystem::FormField& field);
// The form's thread takes what its input does to the fields.
void fieldTakesPaste(int stop, const std::optional<std::u16string>& clipboardText);
void fieldGetsFocus(int stop);
void fieldTakesTab(int stop);
void fieldTakesDown(int stop);
void formSavesRecord();
bool fieldTakesNoPaste(int stop);
// The window or control under the point, as windowFromPoint finds it (not traced); null where
// there is none (system_sim_desktop.cpp).
HWND windowAt(POINT point);
// The pixel a batch's absolute move lands on, if it makes one (system_sim_steps.cpp).
std::optional<POINT> pointMovedTo(const INPUT* inputs, UINT count);

// The target form's thread gets a batch of input just sent.
void formReceives(const INPUT* inputs, UINT count);
// It handles what it can by the clock.
void formCatchUp();
// Another thread sends `window` a message (SendMessageTimeout): a window of the target's process
// is answered by the form's thread, at once unless it is busy and not answering, else as soon as
// its pause ends within `timeoutMs`, Zorvel's thread handling sent messages meanwhile. A read sent
// while the form's paste waits for its text is answered as that paste's handler returns, before
// the input queued behind it. `blockedMs` is the time it blocked.
bool formThreadAnswers(HWND window, DWORD timeoutMs, std::uint64_t& blockedMs, bool read);
// A clipboard manager reads right after Zorvel closed the clipboard, or as soon as Zorvel's thread
// can give it the text.
void clipboardClosedByZorvel();
// The Unicode text another program reads, with `window` holding the clipboard open; a promised
// format is rendered by its owner at once.
std::optional<std::u16string> readClipboardAs(HWND window);
// Whether a program reading the Unicode text now waits for Zorvel's thread: the read needs the
// owner's render, or the clipboard manager reads first, and Zorvel's thread handles no sent
// message now.
bool textReadWaitsForZorvel();

// Zorvel's thread handles the messages that other threads send it while the object lives (one of
// its waits): those sent before are handled as it is made, in the order sent; those sent
// meanwhile at once.
class SentMessagesHandled {
public:
    SentMessagesHandled();
    ~SentMessagesHandled();
    SentMessagesHandled(const SentMessagesHandled&) = delete;
    SentMessagesHandled& operator=(const SentMessagesHandled&) = delete;

private:
    bool outer_;
};

SimulatedSystem& state();

// Counts the operation and, while tracing is on, appends it to the trace; the caller fills in the
// rest of the event.
sim::Event& record(sim::Op op);

// The run's steps (system_sim_steps.cpp). A new step of `kind` at the clock's time, for the caller
// to fill in; null while tracing is off, without a call, for the same reason as state().
sim::Step& addStep(sim::StepKind kind);
// No steps, by reset() and clearTrace().
void clearSteps();
inline sim::Step* noteStep(const SimulatedSystem& system, sim::StepKind kind) {
    return system.tracing ? &addStep(kind) : nullptr;
}
// A SendInput call's step, its records decoded: a click, a key, a paste or another send.
void noteSend(const INPUT* inputs, UINT count, bool taken);
// An empty or a store made while the clipboard is open, added to the step of its open.
void noteClipboardOpen(HWND owner, bool opened);
void noteClipboardCall(const sim::Event& call);
void noteClipboardClosed();
// A promised format given (or not) by its owner to `window`, which opened the clipboard to read it.
void noteRendered(HWND window, UINT format);

// Registered clipboard formats by name, kept by system_sim_clipboard.cpp.
std::map<std::u16string, UINT, std::less<>>& registeredFormats();

// UTF-16 in a code page, with glibc's tables (system_sim.cpp).
std::string convertFromUtf16(const char* to, std::u16string_view text);

}  // namespace simulated
