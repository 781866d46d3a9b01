// Converts the HTML page on standard input into text on standard output through the engine's
// public header alone, as an outside program would: the whole input read into memory, one
// ConvertBuffer call. Flags: --entities (decode character references), --html (today's reading
// of HTML), --euc (the input is EUC-JP), --utf8 (write UTF-8 with LF line ends).

#include <velmara/convert.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace {

// An entity table of the program's own: a few references and their Shift-JIS values.
class SmallReferenceTable : public velmara::ReferenceTable {
public:
    bool Present() override { return true; }
    void BeginFile() override {}
    void EndFile() override {}
    std::string_view Value(std::string_view reference) override {
        const auto found = m_values.find(std::string(reference));
        return found == m_values.end() ? std::string_view() : std::string_view(found->second);
    }
    uint64_t Version() const override { return 1; }

private:
    std::map<std::string, std::string> m_values = {{"&copy;", "(C)"}, {"&hellip;", "..."}};
};

}  // namespace

int main(int argc, char** argv) {
    velmara::ConvertSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--entities") {
            settings.run.conv2Norm = true;
        } else if (flag == "--html") {
            settings.run.html = true;
        } else if (flag == "--euc") {
            settings.file.input = velmara::InputCodeChoice::kEucJp;
        } else if (flag == "--utf8") {
            settings.file.output = velmara::OutputCode::kUtf8;
            settings.file.lineEnds = velmara::LineEnds::kLf;
        } else {
            std::cerr << "convert_buffer: unknown flag " << flag << "\n";
            return 2;
        }
    }
    const std::string input(std::istreambuf_iterator<char>(std::cin), {});
    SmallReferenceTable table;
    std::string output;
    velmara::ConvertBuffer(input, settings, table, output);
    std::fwrite(output.data(), 1, output.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
