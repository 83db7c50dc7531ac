#include "forms/forms_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <string>

#include "system/system.h"
#include "system/user32_function.h"
#include "text/message_text.h"
#include "texts_cp932.h"

TApplication Application;

namespace {

constexpr UINT layoutDpi = 96;

// GetDpiForWindow is Windows 10 and later; elsewhere the screen's setting counts, or 96.
UINT windowDpi(HWND window) {
    static const auto getDpiForWindow = user32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        if (UINT dpi = getDpiForWindow(window); dpi != 0) return dpi;
    }
    HDC screen = GetDC(nullptr);
    int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : layoutDpi;
}

// The frame and title bar that a window of this style has around its client area at `dpi`, as
// the system computes it: Windows 10 and 11 add a padded border that their metrics do not report
// the same way everywhere (Wine applies it but answers SM_CXPADDEDBORDER with 0).
SIZE frameAt(DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi =
        user32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, 0, 0};
    if (adjustForDpi != nullptr)
        adjustForDpi(&frame, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// Our own texts (captions, the font face) are code page 932 bytes whatever the system's ANSI code
// page is, so the window takes them as UTF-16: through the ...A calls a system whose code page is
// not 932 would read them in its own and show them garbled.
std::wstring wide(std::string_view cp932) {
    const std::u16string text = fromCp932(cp932);
    return std::wstring(text.begin(), text.end());
}

int scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), layoutDpi); }

constexpr DWORD formStyle = WS_OVERLAPPEDWINDOW;

DWORD formExStyle(const FormLayout& layout) { return layout.stayOnTop ? WS_EX_TOPMOST : 0; }

GdiFont makeFont(const FormLayout& layout, LONG weight, UINT dpi) {
    LOGFONTW font{};
    font.lfHeight = scaled(layout.fontHeight, dpi);
    font.lfWeight = weight;
    font.lfCharSet = layout.fontCharset;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = wide(layout.fontFace);
    std::size_t length = std::min(face.size(), std::size(font.lfFaceName) - 1);
    std::copy_n(face.data(), length, font.lfFaceName);
    GdiFont made(CreateFontIndirectW(&font));
    if (made.get() == nullptr) RaiseLastOSError();
    return made;
}

struct Win32Class {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

// Every control opens its own group, so that arrow keys never move the focus: only Tab does.
Win32Class win32ClassOf(const ControlLayout& layout) {
    constexpr DWORD common = WS_CHILD | WS_VISIBLE | WS_GROUP;
    DWORD tabStop = layout.tabStop ? WS_TABSTOP : 0;
    switch (layout.member.kind) {
    case ControlClass::button:
        // BS_NOTIFY: the form hears of focus changes to move the default-button look with them.
        return {L"BUTTON", common | tabStop | BS_PUSHBUTTON | BS_NOTIFY, 0};
    case ControlClass::edit:
        return {L"EDIT", common | tabStop | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlClass::label:
        break;
    }
    // Never wrapped: a label a pixel too narrow for a substituted or scaled font would otherwise
    // push its last word onto a second line that its height does not show.
    return {L"STATIC", common | tabStop | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
}

}  // namespace

SIZE formOuterSize(const FormLayout& layout, UINT dpi, SIZE frameAtLayoutDpi, SIZE frameAtDpi) {
    int neededWidth = 0;
    int neededHeight = 0;
    // Where the controls are placed at this DPI, each coordinate scaled on its own.
    for (const ControlLayout& control : layout.controls) {
        const Bounds& b = control.bounds;
        neededWidth = std::max(neededWidth, scaled(b.left, dpi) + scaled(b.width, dpi));
        neededHeight = std::max(neededHeight, scaled(b.top, dpi) + scaled(b.height, dpi));
    }
    neededWidth += scaled(layout.clientMargin, dpi);
    neededHeight += scaled(layout.clientMargin, dpi);
    const int clientWidth = scaled(layout.width - frameAtLayoutDpi.cx, dpi);
    const int clientHeight = scaled(layout.height - frameAtLayoutDpi.cy, dpi);
    return {std::max(clientWidth, neededWidth) + frameAtDpi.cx,
            std::max(clientHeight, neededHeight) + frameAtDpi.cy};
}

// ---- GdiFont -----------------------------------------------------------------------------------

GdiFont& GdiFont::operator=(GdiFont&& other) noexcept {
    if (this != &other) {
        if (font_ != nullptr) DeleteObject(font_);
        font_ = other.font_;
        other.font_ = nullptr;
    }
    return *this;
}

GdiFont::~GdiFont() {
    if (font_ != nullptr) DeleteObject(font_);
}

// ---- TEdit -------------------------------------------------------------------------------------

void TEdit::SetText(std::string_view text) { SetWindowTextW(Handle(), wide(text).c_str()); }

// ---- TForm -------------------------------------------------------------------------------------

TForm::~TForm() {
    // The control members of the derived class are gone already: forget them before the window
    // and its children are destroyed.
    controls_.clear();
    lastFocus_ = nullptr;
    if (handle_ != nullptr) DestroyWindow(handle_);
}

void TForm::build(const FormLayout& layout) {
    layout_ = &layout;
    HINSTANCE instance = GetModuleHandleW(nullptr);

    // A Unicode window class: the window and its messages carry UTF-16 text.
    const std::wstring className = wide(layout.className);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExW(instance, className.c_str(), &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &TForm::windowProcedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, L"MAINICON");
        windowClass.hIconSm = static_cast<HICON>(
            LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                       GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = GetSysColorBrush(layout.backgroundColor);
        windowClass.lpszClassName = className.c_str();
        if (RegisterClassExW(&windowClass) == 0) RaiseLastOSError();
    }

    // Hidden until the message loop shows it; the window procedure learns `this` on WM_NCCREATE.
    HWND window = CreateWindowExW(formExStyle(layout), className.c_str(),
                                  wide(layout.caption).c_str(), formStyle, layout.left, layout.top,
                                  layout.width, layout.height, nullptr, nullptr, instance, this);
    if (window == nullptr) RaiseLastOSError();
    dpi_ = windowDpi(window);
    formFont_ = makeFont(layout, FW_NORMAL, dpi_);
    boldFont_ = makeFont(layout, FW_BOLD, dpi_);
    if (SIZE size = outerSize(dpi_); size.cx != layout.width || size.cy != layout.height) {
        SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    createControls();
}

// The windowed controls are created in Tab order, which is the order the dialog navigation of the
// system walks; labels take no focus and come first.
void TForm::createControls() {
    std::vector<const ControlLayout*> order;
    order.reserve(layout_->controls.size());
    for (const ControlLayout& layout : layout_->controls) order.push_back(&layout);
    std::stable_sort(
        order.begin(), order.end(),
        [](const ControlLayout* a, const ControlLayout* b) { return a->tabOrder < b->tabOrder; });

    controls_.reserve(order.size());
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const ControlLayout* layout : order) {
        Win32Class kind = win32ClassOf(*layout);
        HWND child = CreateWindowExW(
            kind.exStyle, kind.name, wide(layout->caption).c_str(), kind.style,
            scaled(layout->bounds.left, dpi_), scaled(layout->bounds.top, dpi_),
            scaled(layout->bounds.width, dpi_), scaled(layout->bounds.height, dpi_), handle_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout->id)), instance, nullptr);
        if (child == nullptr) RaiseLastOSError();
        TControl& control = layout->member.bind(*this);
        control.handle_ = child;
        controls_.push_back({layout, &control});
        HFONT font = layout->font == ControlFont::bold ? boldFont_.get() : formFont_.get();
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

// The layout is for 96 pixels per inch: the client area, the controls and the fonts grow with the
// window's DPI, the frame is the system's own at that DPI.
SIZE TForm::outerSize(UINT dpi) const {
    DWORD exStyle = formExStyle(*layout_);
    return formOuterSize(*layout_, dpi, frameAt(formStyle, exStyle, layoutDpi),
                         frameAt(formStyle, exStyle, dpi));
}

void TForm::applyDpi(UINT dpi) {
    GdiFont formFont = makeFont(*layout_, FW_NORMAL, dpi);
    GdiFont boldFont = makeFont(*layout_, FW_BOLD, dpi);
    dpi_ = dpi;
    for (const BoundControl& bound : controls_) {
        const ControlLayout& layout = *bound.layout;
        HWND child = bound.control->Handle();
        SetWindowPos(child, nullptr, scaled(layout.bounds.left, dpi),
                     scaled(layout.bounds.top, dpi), scaled(layout.bounds.width, dpi),
                     scaled(layout.bounds.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        HFONT font = layout.font == ControlFont::bold ? boldFont.get() : formFont.get();
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    // The controls use the new fonts now; the old ones go.
    formFont_ = std::move(formFont);
    boldFont_ = std::move(boldFont);
}

const TForm::BoundControl* TForm::find(HWND control) const {
    for (const BoundControl& bound : controls_) {
        if (control != nullptr && bound.control->Handle() == control) return &bound;
    }
    return nullptr;
}

void TForm::rememberFocus(HWND control) {
    if (find(control) != nullptr) lastFocus_ = control;
}

// As a dialog does: the focus goes back where it was, or to the first control in Tab order.
void TForm::restoreFocus() {
    HWND target = nullptr;
    if (find(lastFocus_) != nullptr && IsWindowEnabled(lastFocus_)) {
        target = lastFocus_;
    } else {
        // The controls were created in Tab order: the first with a Tab stop comes first.
        for (const BoundControl& bound : controls_) {
            if (bound.layout->tabStop) {
                target = bound.control->Handle();
                break;
            }
        }
    }
    if (target != nullptr) SetFocus(target);
}

LRESULT CALLBACK TForm::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->handle_ = nullptr;
        for (BoundControl& bound : form->controls_) bound.control->handle_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception may unwind through the system's code that called us: whatever leaves an event
    // handler is shown here, and the form goes on working.
    try {
        return form->handleMessage(message, wParam, lParam);
    } catch (...) {
        form->owner_.HandleException();
        return 0;
    }
}

LRESULT TForm::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        return command(wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return controlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            rememberFocus(GetFocus());
        } else if (HIWORD(wParam) == 0) {  // not minimised
            restoreFocus();
        }
        return 0;
    case WM_SETFOCUS:
        restoreFocus();
        return 0;
    case DM_GETDEFID: {
        // The dialog navigation asks which button Enter presses: the focused one, if a button has
        // the focus, and none otherwise.
        const BoundControl* focused = find(GetFocus());
        if (focused != nullptr && focused->layout->member.kind == ControlClass::button) {
            return MAKELRESULT(focused->layout->id, DC_HASDEFID);
        }
        return 0;
    }
    case WM_GETDPISCALEDSIZE: {
        SIZE size = outerSize(static_cast<UINT>(wParam));
        *reinterpret_cast<SIZE*>(lParam) = size;
        return TRUE;
    }
    case WM_DPICHANGED: {
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(handle_, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        applyDpi(LOWORD(wParam));
        return 0;
    }
    // The clipboard's owner: a paste's text is given when the target reads it.
    case WM_RENDERFORMAT:
    case WM_RENDERALLFORMATS:
    case WM_DESTROYCLIPBOARD:
        owner_.Clipboard.OwnerMessage(message, wParam);
        return 0;
    case WM_DESTROY:
        if (owner_.running_ && owner_.mainForm_ == this) PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(handle_, message, wParam, lParam);
    }
}

LRESULT TForm::command(WPARAM wParam, LPARAM lParam) {
    const BoundControl* bound = find(reinterpret_cast<HWND>(lParam));
    if (bound == nullptr || bound->layout->id != LOWORD(wParam)) return 0;  // e.g. IDOK from Enter
    WORD code = HIWORD(wParam);
    HWND control = bound->control->Handle();
    switch (bound->layout->member.kind) {
    case ControlClass::button:
        if (code == BN_CLICKED && bound->layout->onClick != nullptr) {
            bound->layout->onClick(*this, bound->control);
        } else if (code == BN_SETFOCUS) {
            // The focused button is the one Enter presses, and it looks so, as in a dialog.
            lastFocus_ = control;
            SendMessageW(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        } else if (code == BN_KILLFOCUS) {
            SendMessageW(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
        break;
    case ControlClass::edit:
        if (code == EN_SETFOCUS) lastFocus_ = control;
        break;
    case ControlClass::label:
        break;
    }
    return 0;
}

LRESULT TForm::controlColor(HDC dc, HWND control) {
    const BoundControl* bound = find(control);
    if (bound == nullptr)
        return DefWindowProcW(handle_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(control));
    const ControlLayout& layout = *bound->layout;
    int background =
        layout.backgroundColor == parentColor ? layout_->backgroundColor : layout.backgroundColor;
    SetTextColor(dc, layout.textColor.value_or(GetSysColor(COLOR_WINDOWTEXT)));
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// ---- TApplication ------------------------------------------------------------------------------

TApplication::~TApplication() {
    // The main form last, as it was created first.
    while (!forms_.empty()) forms_.pop_back();
}

void TApplication::Initialize() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

void TApplication::adopt(OwnedForm form) {
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) {
        mainForm_ = forms_.back().get();
        Clipboard.SetOwner(mainForm_->Handle());
    }
}

void TApplication::Run() {
    if (mainForm_ == nullptr || mainForm_->Handle() == nullptr) return;
    running_ = true;
    ShowWindow(mainForm_->Handle(), SW_SHOWNORMAL);
    UpdateWindow(mainForm_->Handle());
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) dispatch(message);
    running_ = false;
}

void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        dispatch(message);
    }
}

// Tab, Shift+Tab, Space and Enter on the main form work as in a dialog (the system's dialog
// navigation); the form's controls keep their ids clear of IDOK and IDCANCEL, so that Enter
// elsewhere and Esc do nothing.
bool TApplication::dispatch(MSG& message) {
    HWND main = MainFormHandle();
    if (main != nullptr && IsDialogMessageW(main, &message)) return true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return false;
}

void TApplication::ShowException(const Exception& exception) { showText(exception.Message()); }

void TApplication::HandleException() noexcept {
    try {
        try {
            throw;
        } catch (const Exception& exception) {
            ShowException(exception);
        } catch (const std::bad_alloc&) {
            showText(fromCp932(texts::outOfMemory));
        } catch (const std::exception& exception) {
            showText(fromAnsi(exception.what()));
        } catch (...) {
            showText({});
        }
    } catch (...) {
        // The display itself failed (no memory left even for it): nothing more can be shown.
    }
}

void TApplication::showText(std::u16string_view message) {
    sys::messageBox(MainFormHandle(), message, fromCp932(Title), MB_OK | MB_ICONERROR);
}
