// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "SmallDisk.h"

#include "Platform/UserDefaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

namespace {

// A record for the setStruct and setStructArray tests. fromJson returns nullopt unless
// "identifier" is a string and "visible" a bool, and that is how the rejection tests expect a
// malformed element to be turned away.
struct Column
{
    QString identifier;
    bool visible = false;

    QJsonObject toJson() const { return {{"identifier", identifier}, {"visible", visible}}; }
    static std::optional<Column> fromJson(const QJsonObject &object)
    {
        if (!object.value("identifier").isString() || !object.value("visible").isBool())
            return std::nullopt;
        return Column {object.value("identifier").toString(), object.value("visible").toBool()};
    }
    // Defaulted equality lets QCOMPARE compare lists of records field by field.
    bool operator==(const Column &) const = default;
};

// Gives the whole file, or an empty array when it cannot be opened. Callers compare the result
// byte for byte.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_UserDefaults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every test uses this one file in a temporary dir that lives as long as the test object.
    // init() deletes it before each test function, so no test sees another's settings.
    QString path() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

private Q_SLOTS:
    // QTest runs this before every test function and before every data row.
    void init() { QFile::remove(path()); }

    // An absent key reads as false, 0 or 0.0 from the scalar getters, but as nullopt for text,
    // bytes and arrays. Only for those three can a caller tell absent from empty.
    void absentValuesReadAsNothing()
    {
        UserDefaults defaults(path());
        QCOMPARE(defaults.boolForKey("AutoLogin"), false);
        QCOMPARE(defaults.integerForKey("appStartCounter"), 0);
        QCOMPARE(defaults.doubleForKey("autoChangeInterval"), 0.0);
        QCOMPARE(defaults.stringForKey("UUID"), std::nullopt);
        QCOMPARE(defaults.dataForKey("blob"), std::nullopt);
        QCOMPARE(defaults.arrayForKey("wifidetails"), std::nullopt);
    }

    // Each row stores one value under "key", writes it, and reads it back through a fresh
    // instance. The rows cover text containing the INI format's separators, quotes, brackets,
    // comment and escape characters; characters outside the basic plane; bytes including NUL and
    // newline; and string lists with a comma inside an element or an empty element.
    void valuesSurviveAReopen_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("flag") << QVariant(true);
        // 2^40 does not fit in 32 bits, so any narrowing on the way through the file would show.
        QTest::newRow("number") << QVariant(qint64(1) << 40);
        QTest::newRow("plain text")
            << QVariant(QStringLiteral("B8E2A1C0-0000-4000-8000-00000000FFFF"));
        QTest::newRow("text with INI syntax") << QVariant(QStringLiteral("a=b; c, \"d\" [e] #f\\"));
        QTest::newRow("unicode text") << QVariant(QStringLiteral("café ☕ \U0001F600"));
        QTest::newRow("bytes") << QVariant(QByteArray("\x00\xff,\"\n", 5));
        // A one-element list holding a comma: a plain comma-joined form would read back as two
        // elements.
        QTest::newRow("list of one text") << QVariant(QStringList {"a,b"});
        QTest::newRow("list of texts") << QVariant(QStringList {"a", "b,c", ""});
    }

    void valuesSurviveAReopen()
    {
        QFETCH(QVariant, value);
        {
            // The inner scope ends this instance before the reopen, so the values read below come
            // from the file on disk.
            UserDefaults defaults(path());
            defaults.set("key", value);
            QVERIFY(defaults.synchronize());
        }
        UserDefaults reopened(path());
        const QVariant back = reopened.object("key");
        // Lists and bytes are checked through arrayForKey and dataForKey. Every other row compares
        // object()'s value as text, so the flag must read back as "true" and the number as its
        // digits.
        if (value.typeId() == QMetaType::QStringList) {
            const auto array = reopened.arrayForKey("key");
            QVERIFY(array);
            QStringList texts;
            for (const QVariant &element : *array)
                texts.append(element.toString());
            QCOMPARE(texts, value.toStringList());
        } else if (value.typeId() == QMetaType::QByteArray) {
            QCOMPARE(reopened.dataForKey("key"), value.toByteArray());
        } else {
            QCOMPARE(back.toString(), value.toString());
        }
    }

    // The typed getters convert stored text. "12" gives 12 and "true" gives true. "3.7" gives 3
    // from the integer getter, cut toward zero rather than rounded up to 4.
    void numbersAndFlagsReadFromText()
    {
        UserDefaults defaults(path());
        defaults.set("count", QStringLiteral("12"));
        defaults.set("flag", QStringLiteral("true"));
        defaults.set("fraction", QStringLiteral("3.7"));
        QCOMPARE(defaults.integerForKey("count"), 12);
        QCOMPARE(defaults.boolForKey("flag"), true);
        QCOMPARE(defaults.integerForKey("fraction"), 3);
        // Beyond what the type holds: the nearest it does; not a number: none.
        defaults.set("huge", QStringLiteral("1.0995e88"));
        defaults.set("negative huge", QStringLiteral("-1e19"));
        defaults.set("not a number", QStringLiteral("nan"));
        // 1.0995e88 and -1e19 both lie outside qint64, whose range is about ±9.22e18, so they
        // clamp to its max and min. "nan" has no nearest value and reads as 0.
        QCOMPARE(defaults.integerForKey("huge"), std::numeric_limits<qint64>::max());
        QCOMPARE(defaults.integerForKey("negative huge"), std::numeric_limits<qint64>::min());
        QCOMPARE(defaults.integerForKey("not a number"), 0);
        QCOMPARE(defaults.stringForKey("count"), QStringLiteral("12"));
        // After removal the key is absent again, so stringForKey returns nullopt, not an empty
        // string.
        defaults.removeObject("count");
        QCOMPARE(defaults.stringForKey("count"), std::nullopt);
    }

    // Storing the value a key holds, or removing an absent key, leaves the file alone.
    void storingWhatIsStoredWritesNothing()
    {
        UserDefaults defaults(path());
        defaults.set("count", 12);
        defaults.set("name", QStringLiteral("Home"));
        QVERIFY(defaults.synchronize());
        // Deleting the file works as a detector: if any later synchronize writes, the file comes
        // back.
        QVERIFY(QFile::remove(path()));
        defaults.set("count", 12);
        defaults.set("name", QStringLiteral("Home"));
        defaults.removeObject("absent");
        QVERIFY(defaults.synchronize());
        // Setting identical values and removing an absent key left nothing pending, so synchronize
        // still reports success without recreating the file.
        QVERIFY(!QFile::exists(path()));
        defaults.set("count", 13);
        QVERIFY(defaults.synchronize());
        // Only a real change, 12 to 13, writes again. The temporary instance reads the file fresh
        // to confirm it.
        QCOMPARE(UserDefaults(path()).integerForKey("count"), 13);
    }

    void synchronizeReportsAFailedWrite()
    {
        // A plain file named "file" stands where a directory is needed, so "file/settings.ini" can
        // never be created and every synchronize fails.
        QFile blocker(m_dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ConsoleCapture console;
        UserDefaults defaults(m_dir.filePath("file/settings.ini"));
        defaults.set("key", 1);
        QVERIFY(!defaults.synchronize());
        defaults.set("other", 2);
        // The second failure returns false again, but prints no second message, as the count below
        // checks.
        QVERIFY(!defaults.synchronize());
        // Said once; the values last while the program runs.
        QCOMPARE(console.linesStartingWith("The settings cannot be saved").size(), 1);
        // The values are still served from memory after the failed writes.
        QCOMPARE(defaults.integerForKey("key"), 1);
    }

    // A full disk: the file written before survives whole, and the failure is said once.
    void aFullDiskKeepsTheFileWhole()
    {
        // The disk holds 64 KiB. When it cannot be mounted here, the test is skipped with the
        // reason the disk gives.
        SmallDisk disk(64 * 1024);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.error()));
        const QString file = disk.filePath("settings.ini");
        ConsoleCapture console;
        UserDefaults defaults(file);
        defaults.set("key", 1);
        defaults.set("text", QString(1000, 't'));
        QVERIFY(defaults.synchronize());
        // These are the bytes of the last good write. They are compared after the failed writes to
        // show the file was neither truncated nor half-written.
        const QByteArray saved = readAll(file);
        QVERIFY(saved.contains("key=1"));
        QVERIFY(disk.fill());
        // Two rounds on the full disk each change "key" and add an 8000-character value, and both
        // fail. In memory "key" ends at 2 + 1 = 3, while the file keeps key=1.
        for (int i = 0; i < 2; ++i) {
            defaults.set("key", 2 + i);
            defaults.set("bulk" + QString::number(i), QString(8000, 'b'));
            QVERIFY(!defaults.synchronize());
        }
        QCOMPARE(console.linesStartingWith("The settings cannot be saved").size(), 1);
        QCOMPARE(readAll(file), saved);
        QCOMPARE(defaults.integerForKey("key"), 3);

        // Space again: the values kept meanwhile are written, and the write says so.
        disk.unfill();
        // Once there is space, one synchronize writes everything held meanwhile, including key=3
        // and bulk1. A later change then saves as usual.
        QVERIFY(defaults.synchronize());
        QVERIFY(readAll(file).contains("key=3"));
        QVERIFY(readAll(file).contains("bulk1="));
        defaults.set("key", 4);
        QVERIFY(defaults.synchronize());
        QVERIFY(readAll(file).contains("key=4"));
    }

    // A file that cannot be read whole (it does not parse, or holds lines or bytes that reading
    // drops) is kept aside, byte for byte, before the first change is written; reading alone
    // leaves it where it is. A sound file is written over without a copy.
    void aDamagedFileIsKeptAside_data()
    {
        // The columns are the file's raw bytes, whether a copy must be kept aside, and the UUID
        // value expected to survive reading (empty when nothing does).
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("uuid"); // what was read of it and carries over
        const auto fixture = [](const char *name) {
            return readAll(QStringLiteral(LINKPACE_FIXTURES "/settings/") + name);
        };
        // An unclosed section header followed by a control byte and 0xff. The file counts as
        // damaged, yet its UUID line is still read.
        QTest::newRow("a section that does not close")
            << QByteArray("[General\nUUID=B8E2A1C0\n\x01\xff") << true << "B8E2A1C0";
        QTest::newRow("random bytes") << fixture("random-bytes.ini") << true << QString();
        QTest::newRow("unreadable lines among good ones")
            << fixture("unreadable-lines.ini") << true << "B8E2A1C0";
        // The lone 0xe9 byte is not valid UTF-8, so the file counts as damaged even though every
        // line has the key=value shape.
        QTest::newRow("bytes that are no UTF-8")
            << QByteArray("UUID=B8E2A1C0\nname=caf\xe9\n") << true << "B8E2A1C0";
        // CRLF endings, a comment line, a blank line and a backslash-continued value are all
        // ordinary syntax. This file is sound and is written over without a copy.
        QTest::newRow("comments, blank and continued lines")
            << QByteArray("; written by hand\r\n\n[General]\nUUID=B8E2A1C0\nlist=a, \\\n  b\n")
            << false << "B8E2A1C0";
    }

    void aDamagedFileIsKeptAside()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, damaged);
        QFETCH(QString, uuid);
        // Empty contents would make every row trivially sound.
        QVERIFY(!contents.isEmpty());
        QTemporaryDir dir;
        // Two files: Qt reads a file once per process while it is unchanged.
        for (const char *name : {"Linkpace.ini", "Read.ini"}) {
            QFile writer(dir.filePath(name));
            QVERIFY(writer.open(QIODevice::WriteOnly));
            writer.write(contents);
        }
        // Copies kept aside are found by the ".damaged-" infix in their names. The part after it
        // is not checked.
        const auto asides = [&dir] {
            return QDir(dir.path()).entryList({"*.damaged-*"}, QDir::Files);
        };
        const auto readUuid = [](const UserDefaults &defaults) {
            return defaults.stringForKey("UUID").value_or(QString());
        };
        {
            // Read.ini is only read, then synchronized with no change. No copy may appear, so
            // damage alone does not move the file.
            UserDefaults reader(dir.filePath("Read.ini"));
            QCOMPARE(readUuid(reader), uuid);
            QVERIFY(reader.synchronize());
        }
        QVERIFY(asides().isEmpty());

        const QString file = dir.filePath("Linkpace.ini");
        UserDefaults defaults(file);
        defaults.set("AutoLogin", true);
        QVERIFY(defaults.synchronize());
        // The first change written to a damaged file moves the original aside exactly once, named
        // "Linkpace.ini.damaged-…" and with its bytes unchanged.
        QCOMPARE(asides().size(), damaged ? 1 : 0);
        if (damaged) {
            QVERIFY(asides().first().startsWith("Linkpace.ini.damaged-"));
            QCOMPARE(readAll(dir.filePath(asides().first())), contents);
        }
        // What could be read carries over into the new file.
        UserDefaults reopened(file);
        QCOMPARE(reopened.boolForKey("AutoLogin"), true);
        QCOMPARE(readUuid(reopened), uuid);
        reopened.set("AutoLogin", false);
        QVERIFY(reopened.synchronize());
        QCOMPARE(asides().size(), damaged ? 1 : 0);
    }

    void aHugeFileIsKeptAsideUnread_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        // The bound is one megabyte: a file 4096 bytes under it is read, one byte over it is not.
        QTest::newRow("within a megabyte") << qint64(1024 * 1024 - 4096) << true;
        QTest::newRow("a byte more") << qint64(1024 * 1024 + 1) << false;
    }

    // A file far larger than any the program writes is kept aside at once, byte for byte and
    // unread: the settings start from nothing and are written anew. Up to the bound a file is
    // read as any other.
    void aHugeFileIsKeptAsideUnread()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString file = dir.filePath("Linkpace.ini");
        // Sound settings, made up to the size by a long value.
        QByteArray contents = "[General]\nAutoLogin=true\npadding=";
        // The padding fills the file exactly to size: the header, then size − header length − 1
        // 'x' bytes, then a newline. For the 1048577-byte row, that is 1048577 minus the header
        // length minus 1 x's.
        contents += QByteArray(size - contents.size() - 1, 'x') + '\n';
        {
            QFile writer(file);
            QVERIFY(writer.open(QIODevice::WriteOnly));
            // Confirms the file has exactly the row's size, so the test sits on the intended side
            // of the bound.
            QCOMPARE(writer.write(contents), size);
        }
        ConsoleCapture console;
        UserDefaults defaults(file);
        // AutoLogin reads true only when the file was read. A file over the bound is moved aside
        // at construction, before any write, and reported once on the console.
        QCOMPARE(defaults.boolForKey("AutoLogin"), read);
        const QStringList asides = QDir(dir.path()).entryList({"*.damaged-*"}, QDir::Files);
        QCOMPARE(asides.size(), read ? 0 : 1);
        QCOMPARE(console.linesStartingWith("The settings file is too large").size(), read ? 0 : 1);
        if (!read)
            QCOMPARE(readAll(dir.filePath(asides.first())), contents);

        // After an oversized file, the first write starts a new file, so the old AutoLogin stays
        // gone on reopening.
        defaults.set("DisplayStatusBar", true);
        QVERIFY(defaults.synchronize());
        UserDefaults reopened(file);
        QCOMPARE(reopened.boolForKey("DisplayStatusBar"), true);
        QCOMPARE(reopened.boolForKey("AutoLogin"), read);
    }

    // No network name, however hostile, may reach another setting or another name's value.
    void outsideTextKeysStayInTheirGroup()
    {
        // The names cover empty text, slashes and "..", names equal to a top-level key or group
        // ("AutoLogin", "General", "knownBSSIDs"), an embedded NUL, invalid UTF-8, the case pair
        // "A" and "a", and INI syntax characters.
        const QList<QByteArray> names = {
            "",     "/",        "a/b",         "a//b", "..", "AutoLogin", "General",   "%General",
            "x\0y", "\xff\xfe", "knownBSSIDs", "A",    "a",  "=",         "[section]", "k;v"};
        UserDefaults defaults(path());
        defaults.set("AutoLogin", true);
        QSet<QString> keys;
        for (const QByteArray &name : names) {
            // Each name is mapped to a key under the knownBSSIDs group. The value stored is the
            // name's hex, so after the reopen each key can be checked against the name it came
            // from.
            const QString key = UserDefaults::outsideTextKey("knownBSSIDs", name);
            QVERIFY(key.startsWith("knownBSSIDs/"));
            keys.insert(key);
            defaults.set(key, QString::fromLatin1(name.toHex()));
        }
        // Equal sizes show no two names collided on one key, so "A" and "a" stay apart.
        QCOMPARE(keys.size(), names.size());
        QVERIFY(defaults.synchronize());

        UserDefaults reopened(path());
        // The top-level AutoLogin set before the names is unchanged, so no name, not even
        // "AutoLogin" or "..", reached outside the group.
        QCOMPARE(reopened.boolForKey("AutoLogin"), true);
        for (const QByteArray &name : names)
            QCOMPARE(reopened.stringForKey(UserDefaults::outsideTextKey("knownBSSIDs", name)),
                     QString::fromLatin1(name.toHex()));
    }

    // Record lists come back in order after a reopen. A one-element list and an empty list read
    // back as themselves, the empty one as an empty list.
    void recordListsKeepTheirOrder()
    {
        const QList<Column> columns = {{"ssid", true}, {"bssid", false}};
        {
            UserDefaults defaults(path());
            defaults.setStructArray(columns, "wifidetails");
            QVERIFY(defaults.synchronize());
        }
        UserDefaults reopened(path());
        QCOMPARE(reopened.structArrayData<Column>("wifidetails"), columns);
        reopened.setStructArray(QList<Column> {{"single", true}}, "one");
        QCOMPARE(reopened.structArrayData<Column>("one"), (QList<Column> {{"single", true}}));
        reopened.setStructArray(QList<Column> {}, "none");
        QCOMPARE(reopened.structArrayData<Column>("none"), QList<Column> {});
    }

    void recordListsRejectAWrongElement_data()
    {
        // Each row is stored raw with set(). structArrayData must then give an empty list: the
        // whole list is refused when any element is not JSON text for a valid record, or when the
        // value is not a list at all.
        QTest::addColumn<QVariant>("stored");
        // One well-formed element comes first, so the rejection must come from the bad second
        // element and not from the list as a whole.
        const QByteArray good = R"({"identifier":"ssid","visible":true})";
        QTest::newRow("a text element") << QVariant(QVariantList {good, QStringLiteral("text")});
        QTest::newRow("a number element") << QVariant(QVariantList {good, 5});
        QTest::newRow("a document that is no record")
            << QVariant(QVariantList {good, QByteArray("[1]")});
        QTest::newRow("not an array") << QVariant(good);
        QTest::newRow("a text") << QVariant(QStringLiteral("wifidetails"));
    }

    void recordListsRejectAWrongElement()
    {
        QFETCH(QVariant, stored);
        UserDefaults defaults(path());
        defaults.set("wifidetails", stored);
        QVERIFY(defaults.synchronize());
        UserDefaults reopened(path());
        QCOMPARE(reopened.structArrayData<Column>("wifidetails"), QList<Column> {});
    }

    // setStruct with nullopt stores the JSON text "null". Reading that back, or a key never set,
    // gives nullopt.
    void singleRecords()
    {
        UserDefaults defaults(path());
        defaults.setStruct(std::optional<Column>(Column {"rssi", true}), "column");
        QCOMPARE(defaults.structData<Column>("column"), (Column {"rssi", true}));
        defaults.setStruct(std::optional<Column>(), "column");
        QCOMPARE(defaults.dataForKey("column"), QByteArray("null"));
        QCOMPARE(defaults.structData<Column>("column"), std::nullopt);
        QCOMPARE(defaults.structData<Column>("missing"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(tst_UserDefaults)
#include "tst_UserDefaults.moc"
