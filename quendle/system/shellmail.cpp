// shellmail.cpp -- handing a document to the shell or to the mail client.
#include <cstring>
#include <string>

#include "frame/bytestring.h"
#include "platform/dialogs.h"
#include "quendle.h"

namespace {

constexpr size_t kShortTextMax = 260;
// The shell's answers up to this one are error codes.
constexpr intptr_t kShellLastError = 32;
constexpr uint32_t kMailSuccess = 0;

std::string ShortText(const char *text) { return frame::IsEmptyText(text) ? std::string() : std::string(text, strnlen(text, kShortTextMax)); }

}  // namespace

QUENDLE_API int16_t QCALL ShellRun(const char *target) {
  if (frame::IsEmptyText(target)) return 0;
  return platform::Dialogs().shellOpen(target) > kShellLastError ? 1 : 0;
}

QUENDLE_API int32_t QCALL MapiSend(int32_t owner, const char *attachment, const char *subject, const char *body) {
  std::string subjectText = ShortText(subject);
  std::string attachmentPath = ShortText(attachment);
  std::string bodyText = frame::IsEmptyText(body) ? std::string() : std::string(body);
  platform::MailRequest request = {};
  request.owner = owner;
  request.subject = subjectText.c_str();
  request.body = bodyText.empty() ? nullptr : bodyText.c_str();
  request.attachment = attachmentPath.empty() ? nullptr : attachmentPath.c_str();
  request.flags = platform::kMailLogonAndDialog;
  uint32_t answer = 0;
  if (!platform::Dialogs().sendMail(request, &answer)) return 0;
  // Only a message the client took counts: a cancelled compose dialog or a
  // failed logon sent nothing.
  return answer == kMailSuccess ? -1 : 0;
}
