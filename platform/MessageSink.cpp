// The process-wide message sink and the box functions of the design code.
#include "platform/MessageSink.h"

#include "platform/Profile.h"
#include "platform/TextEncoding.h"
#include "platform/detail/InstalledSink.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform {
namespace {

InstalledSink<MessageSink, StandardErrorMessageSink>& Boxes()
{
    static InstalledSink<MessageSink, StandardErrorMessageSink> sink;
    return sink;
}

std::shared_ptr<MessageSink> currentSink() { return Boxes().Current(); }

int show(MessageBoxRequest request) { return currentSink()->Show(request); }

} // namespace

std::shared_ptr<MessageSink> SetMessageSink(std::shared_ptr<MessageSink> sink) { return Boxes().Set(std::move(sink)); }

int DefaultButton(UINT type)
{
    static constexpr int kButtons[][3] = {
        {IDOK, 0, 0},                       // MB_OK
        {IDOK, IDCANCEL, 0},                // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},       // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},            // MB_YESNOCANCEL
        {IDYES, IDNO, 0},                   // MB_YESNO
        {IDRETRY, IDCANCEL, 0},             // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, // MB_CANCELTRYCONTINUE
    };
    const UINT set = type & MB_TYPEMASK;
    if (set >= sizeof(kButtons) / sizeof(kButtons[0]))
        return IDOK;
    const UINT index = (type & MB_DEFMASK) >> 8;
    if (index < 3 && kButtons[set][index] != 0)
        return kButtons[set][index];
    return kButtons[set][0];
}

int StandardErrorMessageSink::Show(const MessageBoxRequest& request)
{
    // One lock for the whole box so that boxes from several threads do not interleave.
    static std::mutex outputMutex;
    const std::string caption = DisplayText(request.caption.str());
    const std::string text = DisplayText(request.text.str());
    {
        std::lock_guard<std::mutex> lock(outputMutex);
        // What the program printed before the box comes out before it, so a box never
        // lands inside a half-written line when both streams go to one place.
        std::fflush(stdout);
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
    }
    return DefaultButton(request.type);
}

} // namespace platform

int MessageBoxA(HWND hWnd, const char* lpText, const char* lpCaption, UINT uType)
{
    platform::MessageBoxRequest request;
    request.owner = hWnd;
    request.text = lpText;
    // The system's caption of a box given none.
    request.caption = lpCaption ? lpCaption : "Error";
    request.type = uType;
    return platform::show(std::move(request));
}

int AfxMessageBox(const char* lpszText, UINT nType, UINT nIDHelp)
{
    platform::MessageBoxRequest request;
    request.text = lpszText;
    request.caption = AfxGetApp()->m_pszAppName;
    request.type = nType;
    request.helpId = nIDHelp;
    return platform::show(std::move(request));
}

BOOL MessageBeep(UINT uType)
{
    platform::currentSink()->Beep(uType);
    return TRUE;
}
