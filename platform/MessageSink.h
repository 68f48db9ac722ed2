// Message boxes of the design code. Every MessageBoxA, AfxMessageBox and
// MessageBeep call goes to one process-wide sink that the host installs: the viewer
// shows a dialog, a test captures the text and scripts the answer. The libraries
// never block on their own: without a host sink, the text goes to standard error
// and the box's default button is the answer.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <memory>

// Button sets (the low four bits of the type).
constexpr UINT MB_OK = 0x00000000u;
constexpr UINT MB_OKCANCEL = 0x00000001u;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002u;
constexpr UINT MB_YESNOCANCEL = 0x00000003u;
constexpr UINT MB_YESNO = 0x00000004u;
constexpr UINT MB_RETRYCANCEL = 0x00000005u;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006u;
constexpr UINT MB_TYPEMASK = 0x0000000Fu;

// Icons.
constexpr UINT MB_ICONHAND = 0x00000010u;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020u;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030u;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040u;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0u;

// Which button is the default: the first unless one of these says otherwise.
constexpr UINT MB_DEFBUTTON1 = 0x00000000u;
constexpr UINT MB_DEFBUTTON2 = 0x00000100u;
constexpr UINT MB_DEFBUTTON3 = 0x00000200u;
constexpr UINT MB_DEFBUTTON4 = 0x00000300u;
constexpr UINT MB_DEFMASK = 0x00000F00u;

// Modality, kept for the host to read.
constexpr UINT MB_APPLMODAL = 0x00000000u;
constexpr UINT MB_SYSTEMMODAL = 0x00001000u;
constexpr UINT MB_TASKMODAL = 0x00002000u;
constexpr UINT MB_TOPMOST = 0x00040000u;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

// Shows a box (through the installed sink) and returns the button chosen.
int MessageBoxA(HWND hWnd, const char* lpText, const char* lpCaption, UINT uType);
// The framework's box: the caption is the current application's name.
int AfxMessageBox(const char* lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The system sound of a box type; goes to the sink as a beep. Always succeeds.
BOOL MessageBeep(UINT uType);

namespace platform {

// One box as the design code asked for it.
struct MessageBoxRequest {
    HWND owner = nullptr;
    CString text;
    CString caption;
    UINT type = MB_OK;
    UINT helpId = 0;
};

// Where boxes go. Show is called on the thread that asked, possibly a worker
// thread of an analysis run, and its answer is returned to the caller; a sink that
// shows a dialog must hand it to its user-interface thread itself.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual int Show(const MessageBoxRequest& request) = 0;
    virtual void Beep(UINT /*type*/) {}
};

// Installs a sink for the whole process and returns the one it replaces (null for
// the built-in one); installing null brings the built-in sink back. A call that
// is under way when the sink changes finishes with the sink it started with.
std::shared_ptr<MessageSink> SetMessageSink(std::shared_ptr<MessageSink> sink);

// The button that a box of this type has as its default: MB_DEFBUTTONn picks the
// n-th button of the set; one past the set's buttons falls back to the first.
int DefaultButton(UINT type);

// The built-in sink: writes caption and text to standard error (as UTF-8) and
// answers the default button; a beep writes nothing.
class StandardErrorMessageSink : public MessageSink {
public:
    int Show(const MessageBoxRequest& request) override;
};

} // namespace platform
