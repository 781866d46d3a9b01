/*
 * Gathers failed profile writes and reports them together in one message box. The store calls Add
 * for each failure; the first queues Show on a zero timer, and those that follow before it runs
 * only add their names. Show empties the list, which lets the next failure queue a new box.
 */
#include "LostSettings.h"

#include <QTimer>

#include "Alerts.h"
#include "Strings.h"
#include "UiText.h"

namespace velmara {

LostSettings::LostSettings(SettingsStore& settings) : m_settings(settings) {
    m_settings.OnWriteFailure([this](std::string_view section, std::string_view key,
                                     ProfileWriteFailure why) { Add(section, key, why); });
}

// The callback captures this, so it is taken out before the object goes; the store must still
// exist here.
LostSettings::~LostSettings() { m_settings.OnWriteFailure({}); }

// The first failure of an action schedules the box for when the action's handler returns.
void LostSettings::Add(std::string_view section, std::string_view key, ProfileWriteFailure why) {
    // An empty list means that no box is pending. Only this first failure's reason is kept for the
    // box.
    if (m_lost.isEmpty()) {
        m_why = why;
        QTimer::singleShot(0, this, [this] { Show(); });
    }
    const QString name = DisplayText(section) + QLatin1Char('/') + DisplayText(key);
    if (!m_lost.contains(name)) m_lost << name;
}

void LostSettings::Show() {
    const QString text =
        FromUtf8(res::kSettingsNotSaved)
            .arg(DisplayText(m_settings.ProfilePath()),
                 WhyNotSaved(m_why, m_settings.ProfilePath()), m_lost.join(QStringLiteral(", ")));
    // Emptied before the box opens, so that a failure arriving while it is shown queues a box of
    // its own.
    m_lost.clear();
    Alerts::Beep();
    Alerts::Message(m_owner, text, FromUtf8(res::kAppTitle));
}

QString WhyNotSaved(ProfileWriteFailure why, const std::string& profilePath) {
    switch (why) {
        case ProfileWriteFailure::kNotStorable:
            return FromUtf8(res::kNotSavedNotStorable);
        case ProfileWriteFailure::kUnreadable:
            return FromUtf8(res::kNotSavedUnreadable);
        case ProfileWriteFailure::kReadOnly:
            return FromUtf8(res::kNotSavedReadOnly);
        case ProfileWriteFailure::kDirectory: {
            // "/a/b.ini" gives "/a", "b.ini" gives ".", and "/b.ini" gives an empty string, shown
            // as "/".
            const size_t slash = profilePath.rfind('/');
            const std::string dir = slash == std::string::npos ? "." : profilePath.substr(0, slash);
            return FromUtf8(res::kNotSavedDirectory).arg(DisplayText(dir.empty() ? "/" : dir));
        }
        case ProfileWriteFailure::kStoppedWriter:
            return FromUtf8(res::kNotSavedStoppedWriter);
        case ProfileWriteFailure::kNone:
        case ProfileWriteFailure::kFailed:
            break;
    }
    return FromUtf8(res::kNotSavedFailed);
}

}  // namespace velmara
