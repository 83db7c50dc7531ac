// Control of the simulated system that stands in for Windows in the native tests: an in-memory
// file system with UTF-16 paths, a module path, a virtual clock, a clipboard that another program
// can hold, a cursor, a screen and a scan-code table; one ordered trace of everything the tool
// did, and the steps of its run as the system saw them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/system.h"
#include "system/win_types.h"

namespace sim {

enum class Op {
    moduleFileName,
    fileExists,
    readFile,
    messageBox,
    sendInput,
    mapVirtualKey,
    systemMetrics,
    openClipboard,
    emptyClipboard,
    setClipboardData,
    closeClipboard,
    promiseClipboardData,
    clipboardOpenWindow,
    clipboardOwner,
    sleep,
    retryPause,
    cursorPos,
    // code pages
    ansiCodePage,
    toUtf16,
    // clipboard formats and locale
    systemDefaultLocale,
    registerClipboardFormat,
    // The user's stop and the run's exact waits.
    asyncKeyState,
    monotonicClock,
    beginTimerPeriod,
    endTimerPeriod,
    removeQueuedKeyMessages,
    // start-up
    disableWindowsGhosting,
    // the windows the input goes to
    windowFromPoint,
    rootWindow,
    foregroundWindow,
    isMinimized,
    childWindowAt,
    isWindow,
    isWindowVisible,
    windowTopLeft,
    controlId,
    threadAnswers,
    focusedWindow,
    windowProcessId,
    windowClassName,
    processImagePath,
    processIntegrityLevel,
    currentProcessId,
    // how far a run has come
    setWindowCaption,
    taskbarProgress,
    taskbarProgressEnd,
    // what a field of the target holds
    windowThreadId,
    controlKind,
    editText,
    listSelection,
    listItemText,
};

struct Event {
    Op op = Op::moduleFileName;
    std::uint64_t at = 0;  // virtual clock, in ms, when the operation was made
    bool succeeded = true;
    std::string text;        // a path in UTF-8, clipboard bytes, a conversion's bytes
    std::u16string caption;  // a message box's caption
    HWND owner = nullptr;
    HWND window = nullptr;  // the window asked about, or the one answered
    POINT point{};          // the point asked about
    UINT value = 0;         // style, format, key code, metric index, milliseconds or code page
    UINT result = 0;        // what a query answered
    std::uint64_t completed = 0;  // the taskbar's progress
    std::uint64_t total = 0;
    std::vector<INPUT> inputs;
    int recordSize = 0;
    std::u16string
        wideText;   // a path, a message box's text, a conversion's result, a format's name
    int item = 0;   // a list's item asked, or its selection (-1 none)
    int items = 0;  // a list's number of items

    // One readable line; bytes outside printable ASCII are written as \xNN.
    std::string describe() const;
};

// ---- The run's steps, as the system sees them happen ----
// Recorded while tracing is on, cleared with the trace; the tests read the run from them.
enum class StepKind {
    click,       // a move to `point` (a pixel of the desktop), the left button pressed, released
    key,         // `key` pressed and released, with the keyboard's scan code
    paste,       // Ctrl+V, with the keyboard's scan codes
    send,        // any other input: `inputs`
    keyLook,     // the state of `key` asked: `done` when it is down
    pointLook,   // the window under `point` asked
    frontLook,   // the window in front asked
    targetLook,  // the target's thread asked whether it answers (`answerLook`; `done` when it
                 // did, `ms` the time it blocked) or where its focus is
    wait,        // a pause of `ms`
    retryPause,  // a pause of `ms` between two tries at the clipboard
    clipboard,   // one OpenClipboard by `window`: `done` when it opened; `calls`, the empties
                 // and stores made while open; `closed` once closed; `codePage` and `locale`,
                 // the system's then
    rendered,    // a promised `format` asked of its owner for `window` of `process`, which
                 // opened the clipboard to read it: `done` when given, `bytes` the data
    conversion,  // `bytes` of `codePage` turned into UTF-16, `text`
    caption,     // the main window's caption set to `text`
    messageBox,  // a box of `window` with `text`, `boxCaption` and `style`, answered `answer`
    dropQueuedKeys,  // the queued messages of `key` removed
    fieldRead,  // a field of the target (`window`) asked by `read` what it holds: `done` when its
                // thread answered, `ms` the time it blocked, `text` the text or the item read
};

// An empty, a store or a promise made while the clipboard was open.
struct ClipboardCall {
    Op op = Op::emptyClipboard;
    bool succeeded = true;
    UINT format = 0;
    std::string bytes;  // what was stored
    std::string line;   // the call as the trace describes it
};

struct Step {
    StepKind kind = StepKind::wait;
    std::uint64_t at = 0;  // virtual clock, in ms
    bool done = true;      // for a click, key, paste or send: all its input taken
    bool answerLook = false;
    bool closed = false;
    POINT point{};
    UINT key = 0;  // a virtual key
    UINT ms = 0;
    UINT codePage = 0;
    LCID locale = 0;
    UINT format = 0;
    UINT style = 0;
    int answer = 0;
    HWND window = nullptr;
    DWORD process = 0;
    std::string bytes;
    std::u16string text;
    std::u16string boxCaption;
    std::vector<INPUT> inputs;
    std::vector<ClipboardCall> calls;
    Op read = Op::editText;  // a fieldRead's call
};

const std::vector<Step>& steps();

// Back to a fresh system: no files, clock 0, empty clipboard, empty trace, screen 1920 x 1080,
// module path C:\Zorvel\Zorvel.exe, cursor at 0, 0 and the scan codes of a Japanese keyboard.
void reset();

// Paths are UTF-16 as on Windows; each call also takes a path written in UTF-8.
void setModuleFileName(std::u16string_view path);
void setModuleFileName(std::string_view utf8Path);
void addFile(std::u16string_view path, std::string content);
void addFile(std::string_view utf8Path, std::string content);
void addFolder(std::u16string_view path);
void addFolder(std::string_view utf8Path);
// Another program holds the file open for writing: opening it with writers refused fails.
void holdFileForWriting(std::u16string_view path, bool held);
void holdFileForWriting(std::string_view utf8Path, bool held);

void setScreenSize(int width, int height);
void setScanCode(UINT virtualKey, UINT scanCode);
void setCursorPos(POINT position);
// GetCursorPos fails with this error code until setCursorPos is called again.
void failCursorPos(DWORD errorCode);

// Another program holds the clipboard open until the virtual clock reaches `untilMs`.
void holdClipboardUntil(std::uint64_t untilMs);
// Another program holds the clipboard open from the n-th OpenClipboard call on (1 = the next one)
// until `untilMs`; lets a test make one chosen clipboard step fail.
void holdClipboardAtOpen(int nthOpen, std::uint64_t untilMs);
// While the clipboard is open, the n-th call of `op` from now on (1 = the next one), which is
// emptyClipboard, setClipboardData or promiseClipboardData, fails with `errorCode`; the calls
// before and after it work.
void failClipboardCall(Op op, int nthCall, DWORD errorCode);
// The text the clipboard holds in CF_TEXT, up to its NUL; `hasText` false when it holds none.
std::string clipboardText(bool* hasText = nullptr);
// The text the clipboard holds in CF_UNICODETEXT, up to its NUL; empty when it holds none.
std::u16string clipboardUnicodeText();
void setClipboardText(std::string text);  // what another program put there before the run
// Both read a format that is only promised as another program would, so that its owner gives it
// at once, but with tracing off: they look, they take no part in the run.
// Another program reads the clipboard's Unicode text now, `window` holding it open meanwhile (a
// promised text is given then, its owner's procedure sent WM_RENDERFORMAT at once, as by a Zorvel
// idle in its message loop); nothing when the clipboard is held open.
std::optional<std::u16string> readClipboard(HWND window);
// Formats promised and not given yet.
bool clipboardPromises(UINT format);
// The procedure of a window of Zorvel's, as the form library registers it for each form on
// Windows: the system sends the clipboard's owner WM_RENDERFORMAT (wParam the format) when a
// program reads a format only promised, WM_DESTROYCLIPBOARD when anyone empties the clipboard,
// WM_RENDERALLFORMATS as the window is destroyed. Forgotten by reset().
using WindowProcedure = void (*)(void* context, UINT message, WPARAM wParam);
void setWindowProcedure(HWND window, WindowProcedure procedure, void* context);
// Zorvel's window is destroyed (DestroyWindow): the clipboard's owner is sent WM_RENDERALLFORMATS
// first, and owns the clipboard no more.
void destroyZorvelWindow(HWND window);

std::uint64_t now();

// Tracing can be switched off for benchmarks: the operations are then only counted, and no
// steps are recorded.
void setTracing(bool on);
const std::vector<Event>& trace();
std::vector<std::string> describedTrace();
std::uint64_t operationCount();
void clearTrace();  // and the steps

// The system's ANSI code page; 932 after reset(). The simulated conversions know code pages 932,
// 1252 and 65001 (UTF-8).
void setAnsiCodePage(UINT codePage);

// The rectangle around all monitors (SM_XVIRTUALSCREEN to SM_CYVIRTUALSCREEN), in pixels from the
// primary screen's top-left corner. Until it is set, the desktop is the primary screen alone.
void setVirtualDesktop(int left, int top, int width, int height);

// The system's default locale; 0x0411 (Japanese, Japan) after reset().
void setSystemLocale(LCID locale);
// The number a format of that name was registered under, 0 when it was not. Registrations outlast
// reset(), as they outlast a program on Windows; numbers count up from 0xC000.
UINT registeredFormat(std::u16string_view name);
// Registering a format fails with `errorCode` from now on; 0 lets registrations work again.
void refuseFormatRegistration(DWORD errorCode);

// The user's stop and the run's exact waits.
// The user holds the key down from `downAtMs` until `upAtMs` on the virtual clock; the key is
// up before and after. One hold per key: a second call replaces the first.
void holdKeyDown(UINT virtualKey, std::uint64_t downAtMs, std::uint64_t upAtMs);
// The user presses the key right after the n-th SendInput call from now (1 = the next one), at
// the same moment on the virtual clock, and holds it for `holdMs`. Replaces the key's hold.
void holdKeyDownAfterSends(UINT virtualKey, int nthSend, std::uint64_t holdMs);
// The system refuses (or grants again) the timer periods asked for.
void refuseTimerPeriod(bool refused);
// Timer periods granted and not yet ended.
int timerPeriodsHeld();

// ---- The desktop: windows, the one in front, and the programs that own them ----
// A control of a window: a child window, its place in the window's frame.
struct Child {
    HWND handle = nullptr;
    std::u16string className;
    int id = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool enabled = true;  // a disabled control is passed over by windowFromPoint only
};
// A top-level window of another program (or of Zorvel's own process, 1000). A point in it
// answers the last of its (enabled) children there, or the window itself where none is.
struct Window {
    HWND handle = nullptr;
    DWORD processId = 0;
    std::u16string className;
    std::u16string imagePath;  // empty: the system refuses to tell the program's path
    int left = 0, top = 0, width = 0, height = 0;
    bool minimized = false;
    std::vector<Child> children{};
    bool visible = true;  // a hidden window is no window under a point
};
// The target form that reset() puts on the desktop: the process 4242, "C:\Target\target.exe",
// class "TargetForm", over the whole screen and in front. Its type field (an "Edit", ID 101)
// covers 50, 180 to 349, 219 and its button for one more record (a "Button", ID 110) 250, 380 to
// 449, 419, so that the positions 100, 200 and 300, 400 lie on them.
inline const HWND targetWindow = reinterpret_cast<HWND>(std::uintptr_t{0x7a0});
inline const HWND targetTypeField = reinterpret_cast<HWND>(std::uintptr_t{0x7a1});
inline const HWND targetButton = reinterpret_cast<HWND>(std::uintptr_t{0x7a2});
inline constexpr DWORD targetProcessId = 4242;
inline constexpr DWORD zorvelProcessId = 1000;
// The target form as reset() makes it, for a test to change and put on the desktop again.
Window targetForm();
// Puts the window on the desktop above every other one (replacing one of the same handle).
void addWindow(const Window& window);
// The window is closed: gone from the desktop, and from the front.
void removeWindow(HWND window);
// The window's top-left corner goes to `left`, `top`; its children go with it.
void moveWindow(HWND window, int left, int top);
// The window is hidden (ShowWindow SW_HIDE) or shown again; it stays where it is.
void setWindowVisible(HWND window, bool visible);
// Marks the window minimised. It stays where it is: Windows also moves a minimised window off the
// screen, which a test does with addWindow.
void setMinimized(HWND window, bool minimized);
void setForegroundWindow(HWND window);  // null: none in front (a locked session)
// The integrity level of a process (0x2000 medium for all after reset()); `readable` false when
// the system refuses to tell it.
void setIntegrityLevel(DWORD processId, DWORD level, bool readable = true);

// A change of the desktop (any of the calls above, or any other) at a moment of the virtual
// clock: it happens once the clock has reached `atMs`, at the end of the pause that gets there.
void at(std::uint64_t atMs, std::function<void()> change);
// The same right after the n-th SendInput call from now (1 = the next one).
void afterSends(int nthSend, std::function<void()> change);
// SendInput inserts nothing, from the n-th call from now on (1 = the next one): a locked session.
void refuseSendInput(int fromNthSend);
// The keys that a SendInput call presses read as held down (GetAsyncKeyState) for this long after
// the call, as on Windows until the system has taken them from its queue; 0 after reset().
void setInjectedKeyLag(std::uint64_t ms);

// ---- The target form's thread: how it handles the run's input ----
// Input sent while a window of the target's process is in front goes to the form's thread, which
// handles it in the order sent: a click on the button for one more record (targetButton, or a
// "Button" of another window of the form's program) saves the record, a click anywhere else puts
// the focus on Tab stop 0; a Tab moves it one stop on, a Down
// press moves a list's choice, a paste reads the clipboard's Unicode text as readClipboard does,
// the window in front holding it open, into the field that has the focus. A paste whose text is
// only promised waits, as on Windows, until Zorvel's thread handles sent messages (its waits:
// sleep, retryPause, threadAnswers, the reads of a field), and the input after it waits behind
// it; a paste made while another program holds the clipboard open (a clipboard manager waiting
// for the render of what it reads) reads nothing. After reset() the thread handles everything
// else the moment it is sent and answers at once.
// The form's thread, and the thread of the clipboard manager's window, in whatever process.
inline constexpr DWORD targetThreadId = 4243;
inline constexpr DWORD clipboardManagerThreadId = 5556;
inline constexpr DWORD zorvelThreadId = 1001;
// Each Tab stop's field, the window focusedWindow names for the stop.
HWND formField(int stop);
// What a paste that the form handled put into a field: its stop and the text; empty when the
// clipboard held no text it could read.
struct FormPaste {
    int stop = 0;
    std::u16string text;
    std::uint64_t at = 0;
};
const std::vector<FormPaste>& formPastes();
// The form's thread, come to the n-th paste it gets from now (1 = the next), is busy for `ms`
// first: it handles no input, and answers no message unless `answering` (a modal loop, a call to
// another program that lets sent messages in). A pause of noAnswer never ends. A thread coming
// out of a pause answers before it handles its queued input.
void pauseFormBeforePaste(int nthPaste, std::uint64_t ms, bool answering = false);
inline constexpr std::uint64_t noAnswer = UINT64_MAX / 2;
// The same each time the thread comes to a Tab that leaves `stop` (a pause in its handler of the
// focus leaving the field): the focus moves once the pause is over.
void pauseFormLeavingStop(int stop, std::uint64_t ms, bool answering = false);

// ---- The target form's fields ----
// One field for each Tab stop 0 to 8: stops 1 and 2 are combo boxes of 16 items "0" to "15" with
// item 0 chosen, the others empty edit controls. A Tab into an edit puts its caret at the end of
// its text; a paste replaces its selection (none: inserts at the caret) with the clipboard's text.
// A Down press on a list chooses the next item, the first from none, and stays on the last. The
// field's thread answers the reads of the seam (sys::controlKind, editText, listSelection,
// listItemText) as it answers threadAnswers; a field of kind other answers none of them.
inline constexpr int formStops = 9;
struct FieldOptions {
    sys::ControlKind kind = sys::ControlKind::edit;  // other: a field that answers no read
    bool readOnly = false;                           // takes no paste, and a list no Down press
    std::size_t limit = 0;    // an edit's limit in UTF-16 units, 0 none: a longer paste is cut
    bool keptOnSave = false;  // the save leaves its text (a list: its choice) as it is
    bool upperCase = false;   // the form upper-cases ASCII letters and turns full-width ASCII
                              // into half-width as it takes a paste (its own normalisation)
    int items = 16;           // a list's items, named "0", "1", ...
    int startItem = 0;        // a list's choice after reset and after each save (-1: none)
};
// The field of a Tab stop afresh, as its options make it: empty, or at its start item.
void setField(int stop, const FieldOptions& options);
// A paste at this Tab stop reads nothing (a read-only field); its other options stay.
void setStopTakesNoPaste(int stop);
std::u16string fieldText(int stop);
int listSelection(int stop);  // -1: none
// The records the form saved: each click on its button stores every field's text and every
// list's choice (-1 for a field that is no list), then clears what is not kept and puts the focus
// on stop 0.
struct SavedRecord {
    std::vector<std::u16string> texts;  // by Tab stop
    std::vector<int> selections;        // by Tab stop
};
const std::vector<SavedRecord>& savedRecords();
// One text box that takes every paste and Tab of a record, as an editor does: the focus never
// leaves stop 0 and a Tab inserts U+0009 at the caret.
void setSingleTextBox(bool on);
// A clipboard manager reads the Unicode text each time Zorvel closes the clipboard, before
// anything else can: at once when the text is there, or else, as its read waits for Zorvel's
// render, in Zorvel's next wait, holding the clipboard open until then: a paste of the form
// meanwhile reads nothing. In its own process, or in another (the target's own watcher of the
// clipboard, on a thread of its own, clipboardManagerThreadId), its window hidden.
inline const HWND clipboardManagerWindow = reinterpret_cast<HWND>(std::uintptr_t{0x8a0});
inline constexpr DWORD clipboardManagerProcessId = 5555;
void setClipboardManager(bool reads, DWORD processId = clipboardManagerProcessId);

// The user's answer to every message box from now on (IDOK after reset()); each box is traced
// with it.
void answerMessageBoxes(int answer);
// The main window's caption as the run last set it; empty until it does.
std::u16string windowCaption();

// GetModuleFileNameW fails with this error code until setModuleFileName is called again.
void failModuleFileName(DWORD errorCode);

// Every pause of the run (sleep) takes this much longer than asked, as on a busy machine; 0 after
// reset().
void setPauseOvershoot(std::uint64_t ms);

// UTF-16 as UTF-8 and back, for the tests' own texts (not traced).
std::string utf8(std::u16string_view text);
std::u16string utf16(std::string_view utf8Text);

}  // namespace sim
