// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserDefaults.h"

#include "AppIdentity.h"
#include "Console.h"
#include "Settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace Linkpace {

namespace {

// QSettings reads past what it cannot read without a word: a line that is neither a section, a
// key=value nor a comment is dropped, and bytes that are no UTF-8 are replaced. Either is lost at
// the first write, so a file holding any is as damaged as one that does not parse.
bool hasUnreadableLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray contents = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = utf8.decode(contents);
    if (utf8.hasError())
        return true;
    bool continued = false;
    for (const QByteArray &line : contents.replace('\r', '\n').split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!continued && !trimmed.isEmpty() && !trimmed.startsWith(';') && !trimmed.startsWith('[')
            && !trimmed.contains('='))
            return true;
        // A backslash at the end carries the value on to the next line.
        continued = trimmed.endsWith('\\');
    }
    return false;
}

// Where a settings file that cannot be read is kept.
QString asidePath(const QString &path)
{
    return path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmsszzz"));
}

// The settings over `path`. A file far larger than any the program writes is kept aside unread:
// QSettings holds one several times over while it parses, and cannot be stopped meanwhile.
std::unique_ptr<QSettings> openSettings(const QString &path)
{
    constexpr qint64 kMaxFileSize = 1024 * 1024;
    const QFileInfo file(path);
    if (file.isFile() && file.size() > kMaxFileSize) {
        const QString aside = asidePath(path);
        if (QFile::rename(path, aside)) {
            Console::print(QStringLiteral("The settings file is too large to be read; it is kept "
                                          "as \"%1\" and the settings start anew.")
                               .arg(aside));
        } else {
            // Never read it: the settings live beside it then.
            Console::print(QStringLiteral("The settings file \"%1\" is too large to be read and "
                                          "cannot be moved aside; the settings are kept in "
                                          "\"%1.new\".")
                               .arg(path));
            return std::make_unique<QSettings>(path + QStringLiteral(".new"), QSettings::IniFormat);
        }
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

} // namespace

UserDefaults &UserDefaults::standard()
{
    static UserDefaults defaults(applicationConfigFolder() + u'/' + kApplicationName
                                 + QStringLiteral(".ini"));
    return defaults;
}

UserDefaults::UserDefaults(const QString &iniPath)
    : m_settings(openSettings(iniPath))
    , m_damaged(m_settings->status() == QSettings::FormatError
                || hasUnreadableLines(m_settings->fileName()))
    , m_typed(new Settings(*this))
{ }

UserDefaults::~UserDefaults()
{
    m_settings->sync();
}

QString UserDefaults::fileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->fileName();
}

void UserDefaults::keepDamagedFileAside()
{
    if (!std::exchange(m_damaged, false))
        return;
    const QString path = m_settings->fileName();
    const QString aside = asidePath(path);
    QVariantMap readable;
    for (const QString &key : m_settings->allKeys())
        readable.insert(key, m_settings->value(key));
    // Let go of the file before it moves; a new object starts without the read's error, which
    // QSettings would otherwise keep for good.
    m_settings.reset();
    if (QFile::rename(path, aside))
        Console::print(QStringLiteral("The settings file could not be read; it is kept as \"%1\".")
                           .arg(aside));
    else
        Console::print(QStringLiteral("The settings file \"%1\" could not be read and is "
                                      "written anew.")
                           .arg(path));
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    for (auto value = readable.cbegin(); value != readable.cend(); ++value)
        m_settings->setValue(value.key(), value.value());
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

QVariant UserDefaults::object(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key);
}

bool UserDefaults::boolForKey(const QString &key) const
{
    return object(key).toBool();
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant value = object(key);
    bool ok = false;
    if (const qint64 number = value.toLongLong(&ok); ok)
        return number;
    // "3.7" in an INI file is text; read it as the number it spells, truncated, and held to the
    // range of the type (converting a double beyond it is undefined).
    const double number = value.toDouble();
    if (std::isnan(number))
        return 0;
    if (number >= 0x1p63)
        return std::numeric_limits<qint64>::max();
    if (number < -0x1p63)
        return std::numeric_limits<qint64>::min();
    return qint64(number);
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return object(key).toDouble();
}

std::optional<QString> UserDefaults::stringForKey(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return value.toString();
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> UserDefaults::dataForKey(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

std::optional<QVariantList> UserDefaults::arrayForKey(const QString &key) const
{
    return array(object(key));
}

std::optional<QVariantList> UserDefaults::array(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    if (value.typeId() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString &text : value.toStringList())
            list.append(text);
        return list;
    }
    return std::nullopt;
}

void UserDefaults::set(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    // Storing what is stored changes nothing; QSettings would write the whole file again.
    if (value.isValid() ? m_settings->value(key) == value : !m_settings->contains(key))
        return;
    keepDamagedFileAside();
    if (value.isValid())
        m_settings->setValue(key, value);
    else
        m_settings->remove(key);
}

void UserDefaults::removeObject(const QString &key)
{
    set(key, QVariant());
}

void UserDefaults::setUnwritableHandler(std::function<void(const QString &path)> handler)
{
    QMutexLocker lock(&m_mutex);
    m_unwritableHandler = std::move(handler);
}

bool UserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    if (m_settings->status() == QSettings::AccessError) {
        // QSettings keeps its first error for good. One made anew on the file shares the values
        // not yet written (Qt keeps one cache a file), writes them as it opens and tells how that
        // went: a disk with space again reports success again.
        const QString file = m_settings->fileName();
        m_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    } else {
        m_settings->sync();
    }
    // A file that did not parse and was never changed is no failure to write.
    if (m_settings->status() != QSettings::AccessError)
        return true;
    if (std::exchange(m_toldUnwritable, true))
        return false;
    const QString path = m_settings->fileName();
    Console::print(QStringLiteral("The settings cannot be saved in \"%1\": changes last until "
                                  "Linkpace quits.")
                       .arg(path));
    const auto handler = m_unwritableHandler;
    lock.unlock();
    if (handler)
        handler(path);
    return false;
}

QString UserDefaults::outsideTextKey(const QString &group, const QByteArray &text)
{
    // The "x" keeps an empty name from folding into the group itself.
    return group + QStringLiteral("/x") + QString::fromLatin1(text.toHex());
}

} // namespace Linkpace
