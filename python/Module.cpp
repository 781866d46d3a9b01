// The module velmara: the engine's conversion of bytes, the input code it finds, and the run's
// naming, for Python programs. The interpreter's lock is let go while the engine works, so
// conversions in several threads run at once.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "Application.h"
#include "ConvertKeywords.h"
#include "Keywords.h"
#include "NoEntityTable.h"
#include "PlanKeywords.h"
#include "RunPlan.h"
#include "velmara/convert.h"

namespace py = pybind11;

namespace velmara::python {

namespace {

// The bytes of `data`, which must be bytes, bytearray or memoryview: a bytes object is read in
// place (it cannot change), the others are copied (another thread may change them while the
// lock is let go).
class InputBytes {
public:
    InputBytes(const char* function, const py::object& data) {
        if (py::isinstance<py::bytes>(data)) {
            m_bytes = py::reinterpret_borrow<py::bytes>(data);
            return;
        }
        if (!py::isinstance<py::bytearray>(data) && !py::isinstance<py::memoryview>(data))
            throw py::type_error(std::string(function) + "(): data must be bytes, not " +
                                 std::string(py::str(py::type::handle_of(data).attr("__name__"))));
        // As bytes() reads them: any buffer whole, a memoryview with strides among them.
        m_bytes = py::reinterpret_steal<py::bytes>(PyBytes_FromObject(data.ptr()));
        if (!m_bytes) throw py::error_already_set();
    }

    // Valid while the object lives; read without the lock.
    std::string_view View() const {
        char* bytes = nullptr;
        Py_ssize_t size = 0;
        PyBytes_AsStringAndSize(m_bytes.ptr(), &bytes, &size);
        return {bytes, static_cast<size_t>(size)};
    }

private:
    py::bytes m_bytes;
};

py::bytes Convert(const py::object& data, const py::kwargs& kwargs) {
    const Keywords keywords("convert", kwargs);
    keywords.Allow({ConvertKeywordNames()});
    const ConvertSettings settings = ConvertSettingsOf(keywords);
    const InputBytes input("convert", data);
    const std::string_view bytes = input.View();
    std::string output;
    {
        py::gil_scoped_release release;
        NoEntityTable table;
        // The engine fails a buffer only when memory runs out: MemoryError, as pybind11
        // translates std::bad_alloc (any other exception becomes RuntimeError with its message).
        ConvertBuffer(bytes, settings, table, output);
    }
    return py::bytes(output);
}

std::string Detect(const py::object& data) {
    const InputBytes input("detect", data);
    const std::string_view bytes = input.View();
    std::string name;
    {
        py::gil_scoped_release release;
        NoEntityTable table;
        ConvertSettings settings;
        settings.file.input = InputCodeChoice::kAuto;
        // Named before the first line converts; the stop then ends the conversion there.
        ConversionScreen screen;
        Converter converter(
            settings, table, [](std::string_view) {}, &screen);
        converter.SetInputCodeNamer([&](const char* code) {
            name = code;
            screen.RequestStop();
        });
        converter.Feed(bytes);
        converter.Finish();
    }
    return name;
}

// A path argument (str, bytes or os.PathLike) as the file system's bytes.
std::string PathBytes(const py::object& path) {
    return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}

py::str PathText(const std::string& path) {
    return py::reinterpret_steal<py::str>(
        PyUnicode_DecodeFSDefaultAndSize(path.data(), static_cast<Py_ssize_t>(path.size())));
}

[[noreturn]] void RaiseOsError(int error, const std::string& path) {
    errno = error;
    PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, PathText(path).ptr());
    throw py::error_already_set();
}

// The run's directory as the command line resolves DIR: the directory it names, with "/".
std::string RunDirectory(const std::string& dir) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(dir.c_str(), nullptr), &std::free);
    if (!real) RaiseOsError(errno, dir);
    struct stat st;
    if (stat(real.get(), &st) != 0) RaiseOsError(errno, dir);
    if (!S_ISDIR(st.st_mode)) RaiseOsError(ENOTDIR, dir);
    std::string resolved = real.get();
    if (resolved.back() != '/') resolved += '/';
    return resolved;
}

// The output directory as the command line takes it: absolute from the working directory, "/".
std::string OutputDirectory(const std::string& dir) {
    if (dir.empty()) throw py::value_error("plan(): out_dir must name a directory");
    std::string path = dir;
    if (!path.starts_with("/"))
        path = PathBytes(py::module_::import("os").attr("getcwd")()) + "/" + path;
    if (path.back() != '/') path += '/';
    return path;
}

py::list Plan(const py::object& sourceDir, const py::object& outDir, const py::kwargs& kwargs) {
    const Keywords keywords("plan", kwargs);
    keywords.Allow({PlanKeywordNames(), ConvertKeywordNames()});
    // The conversion's keywords are checked as convert checks them; only the naming reads them.
    ConvertSettingsOf(keywords);
    const auto profile = keywords.Object("profile");
    // Without a profile, the settings a fresh profile gives (an empty path names no file).
    Application app(profile ? PathBytes(*profile) : std::string());
    SettingsStore& settings = app.Settings();
    RunPlanRequest request;
    request.currentDir = RunDirectory(PathBytes(sourceDir));
    settings.SetRunValue(setting::kOutDir.section, setting::kOutDir.key,
                         OutputDirectory(PathBytes(outDir)));
    ApplyPlanKeywords(keywords, settings, request);

    RunPlan plan;
    try {
        py::gil_scoped_release release;
        plan = PlanButtonRun(app, request);
    } catch (const std::invalid_argument& refusal) {
        throw py::value_error(std::string("plan(): ") + refusal.what());
    }
    const py::module_ warnings = py::module_::import("warnings");
    for (const std::string& problem : plan.problems)
        warnings.attr("warn")(PathText(problem),
                              py::module_::import("builtins").attr("RuntimeWarning"), 2);
    py::list pairs;
    for (const auto& [source, output] : plan.files)
        pairs.append(py::make_tuple(PathText(source), PathText(output)));
    return pairs;
}

}  // namespace

}  // namespace velmara::python

using namespace velmara::python;

PYBIND11_MODULE(velmara, module) {
    module.doc() = "Japanese HTML to plain text: the Velmara engine for Python.";
    module.def("convert", &Convert, py::arg("data"),
               "convert(data: bytes, **settings) -> bytes\n\n"
               "The text of the page `data`, converted with the settings given by keyword\n"
               "(html, entities, input_code, output_code, line_ends, unmappable, ...).");
    module.def("detect", &Detect, py::arg("data"),
               "detect(data: bytes) -> str\n\n"
               "The input code that input_code='auto' finds for `data`: 'Shift-JIS', 'EUC-JP',\n"
               "'JIS', 'UTF-8', 'UTF-16LE' or 'UTF-16BE'.");
    module.def("plan", &Plan, py::arg("source_dir"), py::arg("out_dir"),
               "plan(source_dir, out_dir, **settings) -> list[tuple[str, str]]\n\n"
               "The (source, output) pairs that `velmara-cli --run source_dir --out-dir out_dir`\n"
               "converts with the same settings, in its order. Nothing is written.");
    py::tuple naming(PlanKeywordNames().size());
    for (size_t i = 0; i < PlanKeywordNames().size(); ++i)
        naming[i] = py::str(std::string(PlanKeywordNames()[i]));
    module.attr("NAMING_KEYWORDS") = naming;
    module.attr("__version__") = VELMARA_VERSION;
}
