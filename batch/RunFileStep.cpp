// What a run does with each of its files: naming, exclusion, progress, conversion.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "FileError.h"
#include "OutputFiles.h"
#include "PathParts.h"
#include "RunController.h"
#include "RunTexts.h"

namespace velmara {

namespace {

// 0 when `path` opens for reading as a file, as the conversion opens it; else the errno value.
int SourceOpenError(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    const int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    close(fd);
    return error;
}

// Why `output` could not be created, as far as its length and its directory tell; 0 when
// unknown.
int OutputCreateError(const std::string& output) {
    if (output.size() >= PATH_MAX || output.size() - output.rfind('/') - 1 > NAME_MAX)
        return ENAMETOOLONG;
    const std::string dir = DirectoryOf(output);
    struct stat st;
    if (dir.empty()) return 0;
    if (stat(dir.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return access(dir.c_str(), W_OK | X_OK) != 0 ? errno : 0;
}

}  // namespace

void RunController::ConvertFiles(std::string_view binaryCaption) {
    m_naming.BeginRun(m_fileList);
    // The list stays whole until the end sequence, as the naming step protects its files. A
    // list that cannot be read back ends the run's conversions with a report.
    try {
        PathList::Reader files(m_fileList);
        for (std::string source; files.Next(source);) {
            if (ConvertListedFile(source, binaryCaption) && m_bStop == 1) break;
        }
    } catch (const FileError& error) {
        m_screen.ReportFileError(error);
    }
}

bool RunController::ConvertListedFile(const std::string& source, std::string_view binaryCaption) {
    // The naming comes first, so its question and its directories can come for a file that the
    // exclusion then skips.
    const std::string output = m_settings.GetInt(setting::kDirStructure) == 0
                                   ? MakeOutputName(FileNameOf(source))
                                   : MakeTreeOutputName(source);
    if (IsExcluded(source)) {
        if (m_bBinary != 1) return false;
        const std::string question =
            std::string(text::kBinaryBefore) + source + std::string(text::kBinaryAfter);
        if (m_screen.AskYesNo(question, binaryCaption)) return false;
    }
    if (output.empty()) return false;

    m_screen.SetStatusLine1("[ " + source + " ]==>");
    m_screen.SetStatusLine2("[ " + output + " ]");
    ConvertReporting(source, output);
    return true;
}

void RunController::ConvertReporting(const std::string& source, const std::string& output) {
    const bool outputExisted = OutputExists(output);
    try {
        ConvertFile(source, output);
    } catch (const FileError& error) {
        m_screen.ReportFileError(error);
        return;
    }
    // The conversion returns silently when it cannot open the source or create the output. An
    // output there now was written, unless it was there before.
    if (OutputExists(output) && !outputExisted) return;
    if (const int error = SourceOpenError(source)) {
        m_screen.ReportNotConverted(source, error);
    } else if (!OutputExists(output)) {
        m_screen.ReportNotConverted(output, OutputCreateError(output));
    }
}

}  // namespace velmara
