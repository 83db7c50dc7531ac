// The seam: every place where the tool touches the system. Two implementations are chosen at link
// time: system_win32.cpp (the real calls) and system_sim*.cpp (an in-memory system that records
// every operation, for the native tests). Nothing else in the tool calls the system for these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "system/win_types.h"

namespace sys {

// Paths are UTF-16, as the system keeps them: a folder named with characters outside the ANSI code
// page is found like any other.
// Full path of the running executable, file name included (GetModuleFileNameW). Empty when the
// call fails or the path does not fit the longest path there is; lastError() then tells why.
std::u16string moduleFileName();

// True only for an existing file; a folder of that name counts as absent.
bool fileExists(const std::u16string& path);

// Reads the whole file into `content`, opened for reading with sharing that refuses other
// writers. False when the file cannot be opened (missing, a folder, or held open for writing).
bool readFileDenyingWriters(const std::u16string& path, std::string& content);

// A modal message box (MessageBoxW); returns the button that closed it (IDOK ...).
int messageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT style);

UINT sendInput(UINT count, INPUT* inputs, int recordSize);
UINT mapVirtualKey(UINT code, UINT mapType);
int systemMetrics(int index);

bool openClipboard(HWND owner);
bool emptyClipboard();
// Stores `bytes` as the clipboard's data in `format`; a text's bytes must include its NUL.
bool setClipboardData(UINT format, std::string_view bytes);
bool closeClipboard();
// Promises the format's data without giving it (SetClipboardData with no data): the system sends
// the clipboard's owner window WM_RENDERFORMAT the first time a program reads that format, while
// the reader holds the clipboard open; a reader in another thread waits until the owner's thread
// handles sent messages.
bool promiseClipboardData(UINT format);
// The window that has the clipboard open now (GetOpenClipboardWindow); null when none has, or
// when the program that opened it named no window.
HWND clipboardOpenWindow();
// The window that owns the clipboard's content (GetClipboardOwner); null when none does.
HWND clipboardOwner();
// A wait of the run: blocks the calling thread; only messages that other threads send to it are
// handled meanwhile (a program reading a promised clipboard format waits for its answer), no
// posted message, no input, no repaint. It may end early, right after it handled such a message:
// the run then looks at once at what the message changed (a paste the target just took, whose
// field is best read before the target goes on to the keys after the paste).
void sleep(DWORD milliseconds);
// A short pause between two tries of a system call that another program can make fail for a
// moment; kept apart from sleep() so that the trace tells it from the run's own waits. Handles
// the same messages as sleep(), and lasts its full length.
void retryPause(DWORD milliseconds);

bool cursorPos(POINT& position);

DWORD lastError();
// The system's text for an error code (FormatMessageW), without the trailing line break.
std::u16string errorText(DWORD code);

// The system's ANSI code page (GetACP): what the files' bytes and the ...A calls are in.
UINT ansiCodePage();
// `bytes` in code page `codePage` as UTF-16 (MultiByteToWideChar), one unit for each character,
// no NUL added. Bytes the code page does not define become the system's replacement character.
// Empty for empty bytes, and when the code page is not installed.
std::u16string toUtf16(UINT codePage, std::string_view bytes);

// The clipboard's registered formats and the system's locale.
// The system's default locale (GetSystemDefaultLCID), for CF_LOCALE beside a clipboard text.
LCID systemDefaultLocale();
// The number of the format of that name, the same for every program (RegisterClipboardFormatW);
// 0 when the system refuses it.
UINT registerClipboardFormat(std::u16string_view name);

// The user's stop and the run's exact waits.
// The key's state now (GetAsyncKeyState): the high bit is set while the key is held down.
SHORT asyncKeyState(int virtualKey);
// A clock that only goes forward, in microseconds from an unspecified start
// (QueryPerformanceCounter); the run's waits end by it, not by how long each pause took.
std::uint64_t monotonicMicroseconds();
// Asks for the system timer to tick every `milliseconds` (timeBeginPeriod), so that a pause ends
// within about that much of its length; true when granted. Every granted call must be matched by
// endTimerPeriod with the same value.
bool beginTimerPeriod(UINT milliseconds);
void endTimerPeriod(UINT milliseconds);
// Takes the key's presses and releases that lead this thread's queued keyboard messages out of
// the queue (PeekMessage, PM_REMOVE), without handling them; stops at the first other key.
void removeQueuedKeyMessages(int virtualKey);

// The windows the run's input goes to: which window lies under a point, which is in front, and
// which program owns a window.
// The window under a screen point (WindowFromPoint); null where there is none.
HWND windowFromPoint(POINT point);
// The top-level window that `window` belongs to (GetAncestor with GA_ROOT); null for null, and for
// the desktop itself.
HWND rootWindow(HWND window);
// The window that takes the keyboard's input now (GetForegroundWindow); null while there is none,
// as when the session is locked.
HWND foregroundWindow();
// Whether the window is minimised (IsIconic).
bool isMinimized(HWND window);
// The deepest child window of `window` under the screen point, a disabled one included
// (ChildWindowFromPointEx level by level, passing over hidden and transparent windows); `window`
// itself where no child window lies there.
HWND childWindowAt(HWND window, POINT point);
// Whether the handle names a window now (IsWindow); a closed window's handle may later name
// another.
bool isWindow(HWND window);
// Whether the window and every window it lies in are shown (IsWindowVisible).
bool isWindowVisible(HWND window);
// The screen position of the window's top-left corner, its frame included (GetWindowRect); false
// when the window is gone.
bool windowTopLeft(HWND window, POINT& topLeft);
// Whether the thread of the window answers a message sent to it within `timeoutMs` (WM_NULL with
// SendMessageTimeout, given up at once for a thread the system counts as hung); messages sent to
// the calling thread meanwhile are handled.
bool threadAnswers(HWND window, DWORD timeoutMs);
// The window that has the keyboard focus in the thread of `window` (GetGUIThreadInfo); null when
// that thread has none, or when the window is gone.
HWND focusedWindow(HWND window);
// A child window's control ID (GetDlgCtrlID); 0 for a top-level window or one that is gone.
int controlId(HWND window);
// The process that made the window (GetWindowThreadProcessId); 0 when the window is gone.
DWORD windowProcessId(HWND window);
// The window's class name (GetClassNameW); empty when the window is gone.
std::u16string windowClassName(HWND window);
// The full path of the process's executable (QueryFullProcessImageNameW, looked up at run time);
// empty when the system refuses to tell it.
std::u16string processImagePath(DWORD processId);
// The process's integrity level, the last part of its token's mandatory label (0x2000 medium,
// 0x3000 high); false when it cannot be read.
bool processIntegrityLevel(DWORD processId, DWORD& level);
DWORD currentProcessId();

// Reading back what a field of the target holds. Each call that asks the field's thread sends it
// a message that gives up after `timeoutMs`, and at once for a thread the system counts as hung
// (SendMessageTimeout with SMTO_ABORTIFHUNG); messages sent to the calling thread meanwhile are
// handled. Each is false when the window is gone or did not answer in time.
// The thread that made the window (GetWindowThreadProcessId); 0 when the window is gone.
DWORD windowThreadId(HWND window);
enum class ControlKind { other, edit, comboBox, listBox };
// What kind of control the window is, by the class its class is built on (RealGetWindowClassW):
// an edit control, a rich edit one, or any control that keeps a caret in its text (it answers
// WM_GETDLGCODE with DLGC_HASSETSEL) is an edit; a combo box or a list box, also under another
// class name; anything else is other, a password box too (it gives its text to no other
// program). `readOnly` when it takes no typing: disabled, or an edit
// control with ES_READONLY.
bool controlKind(HWND window, DWORD timeoutMs, ControlKind& kind, bool& readOnly);
// An edit control's text (WM_GETTEXTLENGTH, WM_GETTEXT) and its selection, the caret where it is
// empty (EM_GETSEL), in UTF-16 units from the text's start.
bool editText(HWND window, DWORD timeoutMs, std::u16string& text, DWORD& selectionStart,
              DWORD& selectionEnd);
// A combo box's or list box's selected item (CB_GETCURSEL, LB_GETCURSEL; -1 for none) and its
// number of items (CB_GETCOUNT, LB_GETCOUNT).
bool listSelection(HWND window, ControlKind kind, DWORD timeoutMs, int& selected, int& count);
// The text of a list's item (CB_GETLBTEXT, LB_GETTEXT); false also for a list that keeps no texts.
bool listItemText(HWND window, ControlKind kind, int index, DWORD timeoutMs, std::u16string& text);
// The text with letter case and character width folded (LCMapStringEx, Japanese: upper case, then
// half-width forms), so that a form's own normalisation of a text compares equal to it.
std::u16string foldCaseAndWidth(std::u16string_view text);

// How far a run has come, shown on the main window while it goes on.
// The window's caption (SetWindowTextW), set from the window's own thread.
void setWindowCaption(HWND window, std::u16string_view caption);
// The window's taskbar button shows `completed` of `total` in the normal state
// (ITaskbarList3::SetProgressValue, looked up at run time); nothing where the system lacks it.
void taskbarProgress(HWND window, std::uint64_t completed, std::uint64_t total);
// The button shows no progress again.
void taskbarProgressEnd(HWND window);

// Start-up.
// Keeps Windows from putting a ghost window in place of one whose thread stops answering
// (DisableProcessWindowsGhosting). False where the system lacks the call.
bool disableWindowsGhosting();

}  // namespace sys
