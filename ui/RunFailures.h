#pragma once
// The files a run of the window could not convert: counted as the run reports them, so that the
// end of the run can say how many there were and name the first (the boxes of the read and write
// errors have gone by then, and a file that could not be opened had none).

#include <QString>
#include <string>
#include <string_view>

namespace velmara {

class RunFailures {
public:
    // A source or output that failed, or a directory that could not be listed; its bytes.
    void Add(std::string_view path);
    bool Empty() const { return m_count == 0; }
    // "N 件、変換できませんでした。最初は [ PATH ]", the path shown as the status lines show it.
    QString Summary() const;
    void Clear();

private:
    int m_count = 0;
    std::string m_first;
};

}  // namespace velmara
