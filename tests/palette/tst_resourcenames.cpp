// Every picture the program names by a resource path is in the program's resources: the names
// are read from the program's sources, and looked up in every resource bundle the program and its
// plug-ins compile in, so a picture renamed on one side only fails here, not silently on screen.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Folders of the sources that are not the program's.
const QStringList NotTheProgram {
    QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("cmake"), QStringLiteral("scripts")};

struct NamedResource
{
    QString name;
    QString where; // file:line
};

QList<NamedResource> namedResources()
{
    QList<NamedResource> found;
    const QDir root(QStringLiteral(KARVELO_SOURCE_DIR));
    const QRegularExpression literal(QStringLiteral("\"(:/[^\"]*)\""));
    const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders) {
        // Build trees and hidden folders hold no sources of the program.
        if (NotTheProgram.contains(folder) || folder.startsWith(QLatin1String("build"))
            || !QFile::exists(root.filePath(folder + QStringLiteral("/CMakeLists.txt"))))
            continue;
        QDirIterator files(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                QRegularExpressionMatchIterator matches = literal.globalMatch(lines.at(i));
                while (matches.hasNext())
                    found.append({matches.next().captured(1),
                        QStringLiteral("%1:%2").arg(root.relativeFilePath(path)).arg(i + 1)});
            }
        }
    }
    return found;
}

// Whether the name reaches a resource as the image reader looks for it: as it is, or, for a
// name without a suffix, with ".png" added.
bool reachable(const QString &name)
{
    if (name.endsWith(QLatin1Char('/')))
        return QDir(name).exists();
    const QFileInfo info(name);
    if (info.isFile())
        return true;
    return info.suffix().isEmpty() && QFileInfo(name + QStringLiteral(".png")).isFile();
}

} // namespace

class ResourceNamesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyNamedResourceExists_data();
    void everyNamedResourceExists();
};

void ResourceNamesTest::initTestCase()
{
    // Every bundle of the program and of its plug-ins: they share one resource tree at run time.
    Q_INIT_RESOURCE(shell);
    Q_INIT_RESOURCE(palette);
    Q_INIT_RESOURCE(presetpictures);
    Q_INIT_RESOURCE(menus);
    Q_INIT_RESOURCE(popupfamily);
    Q_INIT_RESOURCE(screentools);
    Q_INIT_RESOURCE(output);
    Q_INIT_RESOURCE(gallery);
    Q_INIT_RESOURCE(dialogs);
    Q_INIT_RESOURCE(pelanor);
    Q_INIT_RESOURCE(graphics);
    Q_INIT_RESOURCE(fills);
    Q_INIT_RESOURCE(lettrova);
    Q_INIT_RESOURCE(protractor);
}

void ResourceNamesTest::everyNamedResourceExists_data()
{
    QTest::addColumn<QString>("name");
    const QList<NamedResource> names = namedResources();
    // The scan finds the program's names: a wrong source folder would pass with none.
    QVERIFY(names.size() > 100);
    QSet<QString> seen;
    for (const NamedResource &named : names) {
        if (seen.contains(named.name))
            continue;
        seen.insert(named.name);
        QTest::newRow(qPrintable(named.name + QStringLiteral(" (") + named.where + QLatin1Char(')'))) << named.name;
    }
}

void ResourceNamesTest::everyNamedResourceExists()
{
    QFETCH(QString, name);
    QVERIFY2(reachable(name), "no such resource");
}

QTEST_MAIN(ResourceNamesTest)
#include "tst_resourcenames.moc"
