/*
 * Writes a short text report for a caught standard exception into the working directory, then logs
 * a notice saying whether the report was written.
 */
#include "moonquill/core/crash_handler.h"

#include "moonquill/core/implementation/crash_report_text.h"
#include "moonquill/core/log.h"

#include <ctime>
#include <fstream>

namespace Moonquill::Core {

void WriteExceptionReport(const std::exception& exception)
{
  const char* fileName = "crash_report.txt";
  std::ofstream report(fileName);
  if (report) {
    const std::time_t now = std::time(nullptr);
    char dateAndTime[32] = {};
    std::strftime(dateAndTime, sizeof(dateAndTime), "%m/%d/%y %H:%M:%S", std::localtime(&now));
    report << "---------\nCrash Log\n---------\n\n"
           << "On: " << dateAndTime << "\n"
           << "Report: " << exception.what() << "\n";
    report.close();
  }
  char buffer[1024];
  mqImplementation::CrashReportText notice(buffer, sizeof(buffer));
  // report.good() is read after close, so a file that failed to open and a write or close that
  // failed both give false.
  mqImplementation::AppendCrashReportNotice(&notice, fileName, report.good());
  Log("%s", notice.Text());
}

}  // namespace Moonquill::Core
