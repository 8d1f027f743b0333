#include "app/crash_sender/crash_description.h"

#include <csignal>
#include <cstdio>

namespace {

// The version of the crash reporter whose description this one follows (1.4.0).
constexpr char kDescriptionVersion[] = "1400";

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // XML 1.0 has no place for the other control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
          out += ' ';
        else
          out += c;
    }
  }
  return out;
}

void Element(std::string& out, const char* name, const std::string& value) {
  out += "  <";
  out += name;
  out += ">" + Escape(value) + "</";
  out += name;
  out += ">\n";
}

void Prop(std::string& out, const char* name, const std::string& value) {
  out += "    <Prop name=\"";
  out += name;
  out += "\" value=\"" + Escape(value) + "\"/>\n";
}

std::string Hex(unsigned long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", value);
  return text;
}

}  // namespace

int CrashTypeOfSignal(int signal) {
  switch (signal) {
    case SIGABRT:
      return 7;
    case SIGFPE:
      return 8;
    case SIGILL:
      return 9;
    case SIGINT:
      return 10;
    case SIGSEGV:
      return 11;
    case SIGTERM:
      return 12;
    default:
      return -1;
  }
}

std::string ComposeCrashDescription(const ReportHeader& header, const std::string& time_iso,
                                    const std::vector<DescribedFile>& files) {
  const CrashFacts& crash = header.crash;
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
  out += "<CrashRpt version=\"";
  out += kDescriptionVersion;
  out += "\">\n";
  Element(out, "CrashGUID", header.report_id);
  Element(out, "AppName", header.app_name);
  Element(out, "AppVersion", header.app_version);
  Element(out, "ImageName", header.executable);
  Element(out, "OperatingSystem", header.system);
  Element(out, "OSIs64Bit", sizeof(void*) == 8 ? "1" : "0");
  Element(out, "SystemTimeUTC", time_iso);
  if (const int type = CrashTypeOfSignal(crash.signal); type >= 0)
    Element(out, "ExceptionType", std::to_string(type));
  out += "  <CustomProps>\n";
  Prop(out, "Signal", SignalName(crash.signal));
  Prop(out, "SignalCode", std::to_string(crash.code));
  Prop(out, "FaultAddress", Hex(crash.address));
  Prop(out, "ProcessId", std::to_string(crash.pid));
  Prop(out, "CrashedThread", std::to_string(crash.tid));
  if (!crash.reason.empty()) Prop(out, "Reason", crash.reason);
  out += "  </CustomProps>\n";
  out += "  <FileList>\n";
  for (const auto& file : files)
    out += "    <FileItem name=\"" + Escape(file.name) + "\" description=\"" +
           Escape(file.description) + "\" />\n";
  out += "  </FileList>\n";
  out += "</CrashRpt>\n";
  return out;
}
