// Where crash reports live and how a finished one is told from one being written.
// A report is a folder "<reports>/<id>/" (id: a GUID) holding crashrpt.xml,
// report.txt, log.txt and screenshot.jpg (and crashdump.dmp on Windows); the sender writes it as
// "<id>.partial" and renames it when complete, so a reader never sees half a report.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

inline constexpr char kReportTextName[] = "report.txt";
inline constexpr char kReportLogName[] = "log.txt";
inline constexpr char kReportScreenshotName[] = "screenshot.jpg";
inline constexpr char kReportDescriptionName[] = "crashrpt.xml";
// Only where the platform writes a dump (app/crash_sender/process_dump.h).
inline constexpr char kReportMinidumpName[] = "crashdump.dmp";
inline constexpr char kPartialSuffix[] = ".partial";

// Finished reports in folder, oldest first (by the time each was finished).
std::vector<std::filesystem::path> ListPendingReports(const std::filesystem::path& folder);
