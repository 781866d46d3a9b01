#pragma once
// The window's word on a setting the profile could not take: the store hears of every failed
// write, and one message box names the settings one action lost (the options dialog's OK writes
// twenty), shown when the action is done, with the reason.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "SettingsStore.h"

namespace velmara {

class LostSettings : public QObject {
public:
    // Listens to the store's failed writes from now on, for the life of the object.
    explicit LostSettings(SettingsStore& settings);
    ~LostSettings() override;

    // The window the message box belongs to.
    void SetOwner(QWidget* owner) { m_owner = owner; }

private:
    void Add(std::string_view section, std::string_view key, ProfileWriteFailure why);
    void Show();

    SettingsStore& m_settings;
    QPointer<QWidget> m_owner;
    QStringList m_lost;
    ProfileWriteFailure m_why = ProfileWriteFailure::kNone;
};

// Why a write failed, as the message box says it; `profilePath` names the directory.
QString WhyNotSaved(ProfileWriteFailure why, const std::string& profilePath);

}  // namespace velmara
