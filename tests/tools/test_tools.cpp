// yerbalis-admin: CSV round trips and refusals, backup while another process
// sells, the demonstration data and the sales report, on temporary directories.

#include "store/Catalogue.h"
#include "store/Conversions.h"
#include "store/Database.h"
#include "store/Errors.h"
#include "store/SortKey.h"
#include "store/TableCursor.h"
#include "store/postgres/PgEngine.h"
#include "tools/Backup.h"
#include "tools/Copy.h"
#include "tools/Demo.h"
#include "tools/Report.h"
#include "tools/TableTransfer.h"

#include <QBuffer>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace yb;
using namespace yb::admin;

namespace {

// Runs a step of a test; an error of the tool or the store is shown with its
// message before it fails the test.
template <class F> auto shown(const char* what, F&& step)
{
    try {
        return step();
    } catch (const Error& e) {
        qWarning("%s: %s", what, qPrintable(e.message()));
        throw;
    }
}

QString makeDatabase(const QTemporaryDir& tmp, const QString& name)
{
    const QString dir = tmp.filePath(name);
    Database::createTables(dir);
    return dir;
}

QByteArray exportBytes(const QString& dir, const QString& table)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    shown("export", [&] { return exportTable(dir, tableNamed(table), &b); });
    return b.data();
}

qint64 importBytes(const QString& dir, const QString& table, const QByteArray& csv, bool replace = false)
{
    QBuffer b;
    b.setData(csv);
    b.open(QIODevice::ReadOnly);
    return shown("import", [&] { return importTable(dir, tableNamed(table), &b, replace); });
}

// Every record of a table as the store's cursor reads it, in the cursor's order.
QList<QVariantList> records(const QString& dir, const QString& table)
{
    const TableDef& def = tableNamed(table);
    TableCursor c(dir, def.fileName, def.keyField);
    c.open();
    QList<QVariantList> rows;
    for (c.first(); !c.eof(); c.next()) {
        QVariantList row;
        for (int i = 0; i < c.fieldCount(); ++i)
            row << c.field(i).value();
        rows << row;
    }
    return rows;
}

// Posts one record through the store's cursor: values by field name.
void post(const QString& dir, const QString& table, const QVariantMap& values)
{
    const TableDef& def = tableNamed(table);
    TableCursor c(dir, def.fileName, def.keyField);
    c.open();
    c.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        c.fieldByName(it.key()).setValue(it.value());
    c.post();
}

QString refusal(const QString& dir, const QString& table, const QByteArray& csv, bool replace = false)
{
    QBuffer b;
    b.setData(csv);
    b.open(QIODevice::ReadOnly);
    try {
        importTable(dir, tableNamed(table), &b, replace);
    } catch (const Error& e) {
        return e.message();
    }
    return QStringLiteral("(imported)");
}

QString refusalWith(const QString& dir, const QString& table, const QByteArray& csv, const ImportOptions& options)
{
    QBuffer b;
    b.setData(csv);
    b.open(QIODevice::ReadOnly);
    try {
        importTable(dir, tableNamed(table), &b, options);
    } catch (const Error& e) {
        return e.message();
    }
    return QStringLiteral("(imported)");
}

ImportResult importWith(const QString& dir, const QString& table, const QByteArray& csv, const ImportOptions& options)
{
    QBuffer b;
    b.setData(csv);
    b.open(QIODevice::ReadOnly);
    return shown("import", [&] { return importTable(dir, tableNamed(table), &b, options); });
}

// The journal mode a table file is in, as a fresh connection finds it: the
// file's header says "write-ahead log" with 2 in its bytes 18 and 19.
QString journalMode(const QString& dir, const QString& table)
{
    QFile f(Database::tablePath(dir, tableNamed(table).fileName));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = f.read(20);
    if (header.size() < 20)
        return {};
    return header[18] == 2 && header[19] == 2 ? QStringLiteral("wal") : QStringLiteral("delete");
}

QString emojiKey75()
{
    // 75 characters, two of them outside the 16-bit range.
    QString k = QStringLiteral("Árbol \"del\" té, ñandú 🌿🍵 ");
    while (charCount(k) < 75)
        k += QStringLiteral("ñ");
    return k;
}

// The environment of a yerbalis-admin child in `locale`: its messages are
// English in C.UTF-8, whatever locale the tests themselves run in.
QProcessEnvironment inLocale(const char* locale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QLatin1String(locale));
    env.insert(QStringLiteral("LANG"), QLatin1String(locale));
    env.remove(QStringLiteral("LANGUAGE"));
    return env;
}

} // namespace

class TestTools : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

private slots:
    void roundTripKeepsAwkwardTexts()
    {
        const QString a = makeDatabase(tmp_, QStringLiteral("rt-a"));
        const QString key75 = emojiKey75();
        QCOMPARE(charCount(key75), 75);
        QString longMemo;
        for (int i = 0; i < 2000; ++i)
            longMemo += QStringLiteral("Línea %1, con \"comillas\", comas; y más.\r\n").arg(i);
        const QStringList keys = {
            key75,
            QStringLiteral("comillas \"dobles\" y, coma"),
            QStringLiteral(" espacios al borde "),
            QStringLiteral("Ñu"),
            QStringLiteral("nu"),
            QStringLiteral("\"empieza con comillas"),
            QStringLiteral("ÁRNICA"),
            QStringLiteral("árnica"),
            // What a spreadsheet would run as a formula, and texts that only look guarded.
            QStringLiteral("=1+1"),
            QStringLiteral("'=HYPERLINK(\"http://x\"&A1)"),
            QStringLiteral("-tos"),
            QStringLiteral("'"),
        };
        const QStringList memos = {QStringLiteral("dos\nlíneas"),
                                   QStringLiteral("con CR LF\r\nen medio"),
                                   QStringLiteral("retorno\rsolo"),
                                   QString(),
                                   longMemo,
                                   QStringLiteral("emoji 😀 y \"citas\""),
                                   QStringLiteral(","),
                                   QStringLiteral("\"\""),
                                   QStringLiteral("@SUM(A1)"),
                                   QStringLiteral("\tcon tabulador"),
                                   QStringLiteral("''+dos"),
                                   QStringLiteral("'sin fórmula")};
        for (int i = 0; i < keys.size(); ++i)
            post(a, QStringLiteral("Cosmetic.DB"),
                 {{QStringLiteral("Producto Cosmetico"), keys[i]},
                  {QStringLiteral("Indicaciones"), memos[i]},
                  {QStringLiteral("Modo Empleo"), memos[(i + 3) % memos.size()]}});
        // Sales in no particular order of date, with milliseconds, midnight and the limits of each field.
        const QList<QVariantMap> sales = {
            {{QStringLiteral("Caja"), 32767},
             {QStringLiteral("Fecha y Hora"), QDateTime(QDate(2026, 12, 8), QTime(23, 59, 59, 999))},
             {QStringLiteral("Codigo"), 2147483647},
             {QStringLiteral("Importe"), -2147483647 - 1},
             {QStringLiteral("Producto"), QString(45, QChar(0x00F1))}},
            {{QStringLiteral("Caja"), -32768},
             {QStringLiteral("Fecha y Hora"), QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
             {QStringLiteral("Codigo"), 1},
             {QStringLiteral("Importe"), 0}},
            {{QStringLiteral("Caja"), 1},
             {QStringLiteral("Fecha y Hora"), QDateTime(QDate(2026, 6, 15), QTime(12, 30, 5))},
             {QStringLiteral("Codigo"), 7},
             {QStringLiteral("Importe"), 450},
             {QStringLiteral("Producto"), QStringLiteral("té, \"rojo\"")}},
        };
        for (const QVariantMap& s : sales)
            post(a, QStringLiteral("Ventas.DB"), s);
        post(a, QStringLiteral("Producto.db"),
             {{QStringLiteral("Codigo"), 5},
              {QStringLiteral("Descripcion"), QString(30, QChar(0x00E9))},
              {QStringLiteral("Precio"), -3}});

        const QString b = makeDatabase(tmp_, QStringLiteral("rt-b"));
        for (const QString& t :
             {QStringLiteral("Cosmetic.DB"), QStringLiteral("Ventas.DB"), QStringLiteral("Producto.db")}) {
            const QByteArray csv = exportBytes(a, t);
            QCOMPARE(importBytes(b, t, csv), qint64(records(a, t).size()));
            QCOMPARE(records(b, t), records(a, t));
            QCOMPARE(exportBytes(b, t), csv);
        }
        const QByteArray cosmetics = exportBytes(a, QStringLiteral("Cosmetic.DB"));
        for (const char* guarded : {"\r\n'=1+1,", "\r\n\"''=HYPERLINK(", ",'@SUM(A1)", ",'''+dos", ",'sin fórmula"})
            QVERIFY2(cosmetics.contains(guarded), guarded);
        // Without the guard both ways, the texts go out and come back as they are.
        QBuffer raw;
        raw.open(QIODevice::WriteOnly);
        exportTable(a, tableNamed(QStringLiteral("Cosmetic.DB")), &raw, nullptr, ',', CsvEncoding::Utf8, false);
        QVERIFY(raw.data().contains("\r\n=1+1,"));
        ImportOptions asItStands;
        asItStands.replace = true;
        asItStands.guardFormulas = false;
        importWith(b, QStringLiteral("Cosmetic.DB"), raw.data(), asItStands);
        QCOMPARE(records(b, QStringLiteral("Cosmetic.DB")), records(a, QStringLiteral("Cosmetic.DB")));
        // Blanks at both ends survive an unquoted field; a blank sorts before letters.
        QCOMPARE(records(b, QStringLiteral("Cosmetic.DB")).first().at(0).toString(),
                 QStringLiteral(" espacios al borde "));
        QCOMPARE(records(b, QStringLiteral("Ventas.DB")).first().at(1).toDateTime().time().msec(), 999);
        QVERIFY(Database::check(b).isEmpty());

        // The store finds an imported record through its index, by prefix and in the same case.
        TableCursor c(b, QStringLiteral("Cosmetic.DB"), QStringLiteral("Producto Cosmetico"));
        c.open();
        QVERIFY(c.locate(QStringLiteral("Producto Cosmetico"), QStringLiteral("Árbol \"del"), PartialKey));
        QCOMPARE(c.fieldByName(QStringLiteral("Producto Cosmetico")).asString(), key75);
        QVERIFY(c.locate(QStringLiteral("Producto Cosmetico"), QStringLiteral("Ñu"), LocateNone));
    }

    void readsWhatSpreadsheetsWrite()
    {
        const QString dir = makeDatabase(tmp_, QStringLiteral("sheets"));
        // Byte order mark, LF and CRLF line ends, fields in another order, a field left
        // out, quotes only where needed, a blank last line, a date alone, no final line end.
        const QByteArray csv = "\xEF\xBB\xBF"
                               "Importe,Codigo,Fecha y Hora,Caja\n"
                               "100,1,2026-03-01,1\r\n"
                               "\"-5\",2,2026-03-01 10:15,2\n"
                               "0,3,\"2026-03-02T08:00:00.250\",1\n"
                               "\n"
                               "7,4,2026-03-02 09:00:00,$10";
        QCOMPARE(importBytes(dir, QStringLiteral("ventas"), csv), qint64(4));
        const QList<QVariantList> r = records(dir, QStringLiteral("Ventas.DB"));
        QCOMPARE(r.size(), 4);
        QCOMPARE(r[0].at(1).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(r[1].at(3).toInt(), -5);
        QCOMPARE(r[1].at(1).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(10, 15)));
        QCOMPARE(r[2].at(1).toDateTime().time().msec(), 250);
        QCOMPARE(r[3].at(0).toInt(), 16); // the store's own rule: $ and hexadecimal digits
        QVERIFY(r[3].at(4).isNull());     // Producto was left out
    }

    void importRefusesBadRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("expected"); // parts of the message

        const QByteArray products = "Codigo,Descripcion,Precio\r\n10,Té verde,100\r\n11,Tila,90\r\n";
        QTest::newRow("not an integer") << "Producto.db" << products + "12,Menta,12x\r\n"
                                        << false
                                        << QStringList{"row 3", "line 4", "'Precio'",
                                                       "'12x' is not a valid integer value"};
        QTest::newRow("decimal price") << "Producto.db" << products + "12,Menta,\"3,20\"\r\n"
                                       << false << QStringList{"row 3", "'Precio'", "'3,20'", "whole numbers"};
        QTest::newRow("too long") << "Producto.db" << products + "12," + QString(31, QChar(0x00F1)).toUtf8() + ",5\r\n"
                                  << false << QStringList{"row 3", "'Descripcion'", "31 characters", "30"};
        QTest::newRow("required empty") << "Producto.db" << products + "12,Menta,\r\n"
                                        << false << QStringList{"row 3", "'Precio'", "must have a value"};
        QTest::newRow("repeated in file") << "Producto.db" << products + "10,Otra,5\r\n"
                                          << false << QStringList{"row 3", "'Codigo'", "already has the value 10"};
        QTest::newRow("repeated in table")
            << "Producto.db" << QByteArray("Codigo,Descripcion,Precio\r\n1,Repetido,5\r\n") << false
            << QStringList{"1 record of the file has a key", "Codigo '1', row 1", "--skip-existing"};
        QTest::newRow("field count") << "Producto.db" << products + "12,Menta\r\n"
                                     << false << QStringList{"row 3", "2 fields", "3"};
        QTest::newRow("short integer range") << "Ventas.DB"
                                             << QByteArray("Caja,Fecha y Hora,Codigo,Importe\r\n1,2026-01-01,1,1\r\n"
                                                           "40000,2026-01-01,2,2\r\n")
                                             << false << QStringList{"row 2", "'Caja'", "40000", "-32768 to 32767"};
        QTest::newRow("not a date") << "Ventas.DB"
                                    << QByteArray("Caja,Fecha y Hora,Codigo,Importe\r\n1,2026-02-30 10:00,1,1\r\n")
                                    << false << QStringList{"row 1", "'Fecha y Hora'", "not a date"};
        QTest::newRow("not UTF-8") << "Abuela.DB"
                                   << QByteArray("Sintomas,Indicaciones\r\nTos,Miel\r\nCa\xF1"
                                                 "a,x\r\n")
                                   << false << QStringList{"row 2", "'Sintomas'", "not valid UTF-8"};
        QTest::newRow("too long after a plain run")
            << "Abuela.DB"
            << "Sintomas\r\n" + QByteArray(70, 'a') + QString(6, QChar(0x00F1)).toUtf8() + "\r\n"
            << false << QStringList{"row 1", "'Sintomas'", "76 characters", "75"};
        QTest::newRow("not UTF-8 after a plain run")
            << "Abuela.DB"
            << "Sintomas,Indicaciones\r\nTos," + QByteArray(21, 'x') + "\xC3(" + QByteArray(9, 'y') + "\r\n"
            << false << QStringList{"row 1", "'Indicaciones'", "not valid UTF-8"};
        QTest::newRow("unclosed quote") << "Abuela.DB"
                                        << QByteArray("Sintomas,Indicaciones\r\nTos,\"Miel\r\ncon limón\r\n") << false
                                        << QStringList{"row 1", "line 2", "never closed"};
        QTest::newRow("stray quote") << "Abuela.DB"
                                     << QByteArray("Sintomas,Indicaciones\r\nTos,Miel\r\nHipo,Agua \"fría\"\r\n")
                                     << false << QStringList{"row 2", "line 3", "quote"};
        QTest::newRow("unknown field") << "Producto.db" << QByteArray("Codigo,Color,Precio\r\n1,2,3\r\n") << false
                                       << QStringList{"line 1", "'Color'", "Descripcion"};
        QTest::newRow("required column missing") << "Producto.db" << QByteArray("Codigo,Precio\r\n12,3\r\n") << false
                                                 << QStringList{"line 1", "required field 'Descripcion'"};
        QTest::newRow("empty key") << "Abuela.DB" << QByteArray("Sintomas,Indicaciones\r\n,Sin clave\r\n") << false
                                   << QStringList{"row 1", "'Sintomas'", "must have a value"};
        QTest::newRow("replace undone") << "Producto.db"
                                        << QByteArray("Codigo,Descripcion,Precio\r\n1,Nuevo,5\r\nx,Malo,5\r\n") << true
                                        << QStringList{"row 2", "'Codigo'", "'x' is not a valid integer value"};
    }

    void importRefusesBadRows()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, csv);
        QFETCH(bool, replace);
        QFETCH(QStringList, expected);
        const QString dir = makeDatabase(tmp_, QStringLiteral("refuse-%1").arg(QTest::currentDataTag()));
        post(dir, QStringLiteral("Producto.db"),
             {{QStringLiteral("Codigo"), 1},
              {QStringLiteral("Descripcion"), QStringLiteral("Aloe")},
              {QStringLiteral("Precio"), 9}});
        post(dir, QStringLiteral("Abuela.DB"), {{QStringLiteral("Sintomas"), QStringLiteral("Hipo")}});
        post(dir, QStringLiteral("Ventas.DB"),
             {{QStringLiteral("Caja"), 1},
              {QStringLiteral("Fecha y Hora"), QDateTime(QDate(2026, 1, 1), QTime(9, 0))},
              {QStringLiteral("Codigo"), 1},
              {QStringLiteral("Importe"), 9}});
        const QByteArray before = exportBytes(dir, table);

        const QString message = refusal(dir, table, csv, replace);
        for (const QString& part : expected)
            QVERIFY2(message.contains(part), qPrintable(QStringLiteral("'%1' lacks '%2'").arg(message, part)));
        QCOMPARE(exportBytes(dir, table), before);
        QVERIFY(Database::check(dir).isEmpty());
    }

    void commandLine()
    {
        const QString dir = makeDatabase(tmp_, QStringLiteral("cli"));
        auto run = [](const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr,
                      const char* locale = "C.UTF-8") {
            QProcess p;
            p.setProcessEnvironment(inLocale(locale));
            p.start(QStringLiteral(YERBALIS_ADMIN), args);
            p.waitForFinished(30000);
            if (out)
                *out = p.readAllStandardOutput();
            if (err)
                *err = p.readAllStandardError();
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QByteArray out, err;
        for (const char* c : {"create", "check", "export", "import", "backup", "demo", "report"}) {
            QCOMPARE(run({QString::fromLatin1(c), QStringLiteral("--help")}, &out), 0);
            QVERIFY2(out.startsWith("Usage: yerbalis-admin " + QByteArray(c)), out.constData());
        }
        QCOMPARE(run({QStringLiteral("frobnicate")}), 2);
        QCOMPARE(run({QStringLiteral("export"), dir}), 2);
        QCOMPARE(run({QStringLiteral("report"), dir, QStringLiteral("--from"), QStringLiteral("ayer")}, nullptr, &err),
                 2);
        QVERIFY(err.contains("'ayer' is not a date"));
        QCOMPARE(run({QStringLiteral("export"), dir, QStringLiteral("Mesa")}, nullptr, &err), 1);
        QVERIFY(err.contains("no table 'Mesa'"));

        const QString csv = tmp_.filePath(QStringLiteral("cli.csv"));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Codigo,Descripcion,Precio\r\n1,Uno,10\r\n2,Dos,diez\r\n");
        f.close();
        QCOMPARE(run({QStringLiteral("import"), dir, QStringLiteral("producto"), csv}, &out, &err), 1);
        QVERIFY2(err.contains("row 2 (line 3), field 'Precio': 'diez' is not a valid integer value"), err.constData());
        QVERIFY(err.contains("the table is unchanged"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Codigo,Descripcion,Precio\r\n1,Uno,10\r\n2,Dos,20\r\n");
        f.close();
        QCOMPARE(run({QStringLiteral("import"), dir, QStringLiteral("producto"), csv}, &out), 0);
        QVERIFY(out.contains("imported 2 records"));
        QCOMPARE(run({QStringLiteral("export"), dir, QStringLiteral("Producto.db")}, &out, &err), 0);
        QCOMPARE(out, QByteArray("Codigo,Descripcion,Precio\r\n1,Uno,10\r\n2,Dos,20\r\n"));
        QVERIFY(err.contains("exported 2 records"));
        // --replace: the file's records take the place of the table's.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Descripcion,Codigo,Precio\r\nUno nuevo,1,11\r\n");
        f.close();
        QCOMPARE(
            run({QStringLiteral("import"), dir, QStringLiteral("producto"), csv, QStringLiteral("--replace")}, &out),
            0);
        QCOMPARE(run({QStringLiteral("export"), dir, QStringLiteral("producto")}, &out), 0);
        QCOMPARE(out, QByteArray("Codigo,Descripcion,Precio\r\n1,Uno nuevo,11\r\n"));
        QCOMPARE(run({QStringLiteral("check"), dir}, &out), 0);
        QVERIFY2(out.startsWith("ok: 14 tables checked"), out.constData());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Producto Cosmetico;Indicaciones\r\nCrema;Noche\r\n");
        f.close();
        QCOMPARE(run({QStringLiteral("import"), dir, QStringLiteral("cosmetic"), csv}, &out), 0);
        QVERIFY2(out.startsWith("imported 1 record into Cosmetic.DB in "), out.constData());
        QCOMPARE(run({QStringLiteral("import"), dir, QStringLiteral("cosmetic"), csv}, &out, &err), 1);
        QVERIFY2(err.contains("1 record of the file has a key") && err.contains("the table is unchanged"),
                 err.constData());
        QCOMPARE(
            run({QStringLiteral("import"), dir, QStringLiteral("cosmetic"), csv, QStringLiteral("--skip-existing")},
                &out),
            0);
        QVERIFY2(out.contains("imported 0 records into Cosmetic.DB; skipped 1 record whose key is already"),
                 out.constData());
        QCOMPARE(run({QStringLiteral("import"), dir, QStringLiteral("cosmetic"), csv, QStringLiteral("--skip-existing"),
                      QStringLiteral("--replace")}),
                 2);
        QCOMPARE(run({QStringLiteral("import"), dir, QStringLiteral("cosmetic"), csv, QStringLiteral("--encoding"),
                      QStringLiteral("ebcdic")},
                     nullptr, &err),
                 2);
        QVERIFY(err.contains("unknown encoding 'ebcdic'"));
        QCOMPARE(run({QStringLiteral("export"), dir, QStringLiteral("cosmetic"), QStringLiteral("--separator=;"),
                      QStringLiteral("--encoding=latin1")},
                     &out, &err),
                 0);
        QCOMPARE(out, QByteArray("Producto Cosmetico;Indicaciones;Modo Empleo\r\nCrema;Noche;\r\n"));
        QVERIFY2(err.contains("exported 1 record of Cosmetic.DB"), err.constData());

        // An unknown option is named; under es_ES the help, a command's help and the errors are Spanish.
        QCOMPARE(run({QStringLiteral("check"), dir, QStringLiteral("--frob")}, nullptr, &err), 2);
        QVERIFY2(err.startsWith("yerbalis-admin check: unknown option '--frob'\n\nUsage: yerbalis-admin check DIR"),
                 err.constData());
        QCOMPARE(run({QStringLiteral("report"), dir, QStringLiteral("--from")}, nullptr, &err), 2);
        QVERIFY2(err.contains("the option --from needs a value"), err.constData());
        QCOMPARE(run({QStringLiteral("export"), dir, QStringLiteral("producto"), QStringLiteral("--bom=yes")}, nullptr,
                     &err),
                 2);
        QVERIFY2(err.contains("the option --bom takes no value"), err.constData());
        QCOMPARE(run({QStringLiteral("--help")}, &out, nullptr, "es_ES.UTF-8"), 0);
        QVERIFY2(out.startsWith("Modo de empleo: yerbalis-admin ORDEN") &&
                     out.contains("\n  migrate DIR_ANTIGUO DIR ") && out.contains("Opciones:\n  -h, --help "),
                 out.constData());
        QCOMPARE(run({QStringLiteral("report"), QStringLiteral("--help")}, &out, nullptr, "es_ES.UTF-8"), 0);
        QVERIFY2(out.startsWith("Modo de empleo: yerbalis-admin report DIR [OPCIONES]\nMuestra") &&
                     out.contains("  --by-till         una línea por caja y día"),
                 out.constData());
        QCOMPARE(run({QStringLiteral("export"), dir, QStringLiteral("Mesa")}, nullptr, &err, "es_ES.UTF-8"), 1);
        QVERIFY2(err.startsWith("yerbalis-admin export: no hay ninguna tabla 'Mesa'"), err.constData());
        QCOMPARE(run({QStringLiteral("import"), dir, QStringLiteral("cosmetic"), csv, QStringLiteral("--frob")},
                     nullptr, &err, "es_ES.UTF-8"),
                 2);
        QVERIFY2(err.startsWith("yerbalis-admin import: opción desconocida '--frob'\n\nModo de empleo: "),
                 err.constData());
    }

    // YERBALIS_DATABASE stands for a database left out of the command line; a
    // database named there still wins.
    void commandLineTakesTheDatabaseFromTheEnvironment()
    {
        const QString dir = makeDatabase(tmp_, QStringLiteral("envdb"));
        const QString other = makeDatabase(tmp_, QStringLiteral("envother"));
        post(dir, QStringLiteral("Producto.db"),
             {{QStringLiteral("Codigo"), 4},
              {QStringLiteral("Descripcion"), QStringLiteral("Tila")},
              {QStringLiteral("Precio"), 7}});
        auto run = [&](const QStringList& args, QByteArray* out) {
            QProcess p;
            QProcessEnvironment env = inLocale("C.UTF-8");
            env.insert(QStringLiteral("YERBALIS_DATABASE"), dir);
            env.insert(QStringLiteral("YERBALIS_DATA_DIR"), other);
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(YERBALIS_ADMIN), args);
            p.waitForFinished(30000);
            *out = p.readAllStandardOutput();
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QByteArray out;
        QCOMPARE(run({QStringLiteral("check")}, &out), 0);
        QVERIFY2(out.contains(QDir::toNativeSeparators(dir).toUtf8()), out.constData());
        QCOMPARE(run({QStringLiteral("export"), QStringLiteral("producto")}, &out), 0);
        QCOMPARE(out, QByteArray("Codigo,Descripcion,Precio\r\n4,Tila,7\r\n"));
        QCOMPARE(run({QStringLiteral("export"), other, QStringLiteral("producto")}, &out), 0);
        QCOMPARE(out, QByteArray("Codigo,Descripcion,Precio\r\n"));
    }

    // Under the usual umask every directory the commands make is 0700 and every
    // file they write 0600; a directory that was there keeps its permissions,
    // and check says when others can read it. No message shows a password.
    void theShopsDataStaysPrivate()
    {
        auto run = [](const QStringList& args, QByteArray* out) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.setProcessEnvironment(inLocale("C.UTF-8"));
            p.start(QStringLiteral(YERBALIS_ADMIN), args);
            p.waitForFinished(60000);
            *out = p.readAll();
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QByteArray out;
        const mode_t umaskBefore = ::umask(022);
        const QString base = tmp_.filePath(QStringLiteral("private")), demo = base + QStringLiteral("/tienda/demo");
        for (const QStringList& args : QList<QStringList>{{"demo", demo},
                                                          {"create", base + "/nueva"},
                                                          {"backup", demo, base + "/copias/hoy"},
                                                          {"copy", demo, base + "/otra"},
                                                          {"export", demo, "DATOS", base + "/datos.csv"}})
            QCOMPARE(run(args, &out), 0);
        QStringList wrong;
        QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            if ((f.permissions() & 0x7077) != (f.isDir() ? 0x7000 : 0x6000)) // owner's, group's and others' bits
                wrong << f.filePath();
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
        QVERIFY(!QDir(demo).entryList({QStringLiteral("*-wal")}).isEmpty()); // SQLite's logs were among them

        const QString shared = tmp_.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(shared)); // 0755 under this umask, and left so
        QCOMPARE(run({QStringLiteral("create"), shared}, &out), 0);
        QCOMPARE(run({QStringLiteral("check"), shared}, &out), 0);
        QVERIFY2(out.contains("warning: other users of this computer can read") && out.contains("(permissions 755)"),
                 out.constData());
        QVERIFY2(!out.contains("(permissions 6"), out.constData());
        // A table file made before the files were made private.
        QVERIFY(QFile::setPermissions(shared + QStringLiteral("/GLOSARIO.DB"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        QCOMPARE(run({QStringLiteral("check"), shared}, &out), 0);
        QVERIFY2(out.contains("can read " + QFile::encodeName(shared) + "/GLOSARIO.DB (permissions 604)"),
                 out.constData());
        ::umask(umaskBefore);

        // No message shows a password (YERBALIS_DATABASE reaches the same messages).
        const QString uri = QStringLiteral("postgresql://caja:secreto@127.0.0.1:1/x?password=otro");
        QCOMPARE(run({QStringLiteral("check"), uri}, &out), 1);
        QVERIFY2(out.contains("caja@127.0.0.1:1/x:") && !out.contains("secreto") && !out.contains("otro"),
                 out.constData());
    }

    void backupWhileAnotherProcessSells()
    {
#ifndef STORE_WRITER
        QSKIP("the store tests' writer is not built");
#else
        const QString dir = tmp_.filePath(QStringLiteral("live"));
        createDemoDatabase(dir, QDateTime(QDate(2026, 12, 8), QTime(23, 0)));
        QProcess writer;
        writer.start(QStringLiteral(STORE_WRITER),
                     {QStringLiteral("sell"), dir, QStringLiteral("300"), QStringLiteral("2")});
        QVERIFY(writer.waitForStarted());
        // Wait until the writer is well under way.
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += writer.readAllStandardOutput()).contains("posted 20\n"), 20000);

        const QString dest = tmp_.filePath(QStringLiteral("live-backup"));
        const BackupResult r = backupDatabase(dir, dest);
        const bool stillWriting = writer.state() == QProcess::Running;
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(r.tables, 14);

        // The copy passes the check and holds the sales of one moment: the demo's fifty,
        // then the writer's first n, none missing in between.
        QVERIFY(Database::check(dest).isEmpty());
        const QList<QVariantList> copied = records(dest, QStringLiteral("Ventas.DB"));
        const int n = int(copied.size()) - 50;
        QVERIFY2(n >= 20 && n <= 300, qPrintable(QString::number(n)));
        for (int i = 0; i < n; ++i)
            QCOMPARE(copied[50 + i].at(2).toInt(), i + 1);
        QCOMPARE(records(dest, QStringLiteral("Cosmetic.DB")), records(dir, QStringLiteral("Cosmetic.DB")));
        QCOMPARE(records(dir, QStringLiteral("Ventas.DB")).size(), 350);
        if (!stillWriting)
            qWarning("the writer finished before the backup did; the copy was still checked");

        // A second backup into the same place is refused and leaves the first intact.
        try {
            backupDatabase(dir, dest);
            QFAIL("a backup over an existing one was accepted");
        } catch (const Error& e) {
            QVERIFY(e.message().contains(QStringLiteral("already holds a table")));
        }
        QCOMPARE(records(dest, QStringLiteral("Ventas.DB")).size(), copied.size());
#endif
    }

    void demoDatabase()
    {
        const QString dir = tmp_.filePath(QStringLiteral("demo"));
        const auto counts = createDemoDatabase(dir, QDateTime(QDate(2026, 12, 8), QTime(23, 0)));
        QVERIFY(Database::check(dir).isEmpty());
        QCOMPARE(counts.size(), 14);
        bool longText = false, enye = false, lowerKey = false;
        for (const TableDef& t : tables()) {
            const QList<QVariantList> rows = records(dir, t.fileName);
            if (t.fileName == QLatin1String("DATOS.DB"))
                QCOMPARE(rows.size(), 10);
            else if (t.fileName == QLatin1String("Producto.db"))
                QCOMPARE(rows.size(), 30);
            else if (t.fileName == QLatin1String("Ventas.DB"))
                QCOMPARE(rows.size(), 50);
            else
                QVERIFY2(rows.size() >= 15, qPrintable(t.fileName));
            for (const QVariantList& r : rows)
                for (const QVariant& v : r) {
                    const QString s = v.toString();
                    longText = longText || (s.size() > 1000 && s.contains(QLatin1Char('\n')));
                    enye = enye || s.contains(QStringLiteral("ñ"));
                }
            if (t.hasKey())
                for (const QVariantList& r : rows) {
                    const QString key = r.at(int(t.field(t.keyField) - t.fields.constData())).toString();
                    lowerKey = lowerKey || key.at(0).isLower();
                }
        }
        QVERIFY(longText);
        QVERIFY(enye);
        QVERIFY(lowerKey);

        // Every sale is of a product of the table, at its price, over the five days up to the given one.
        QHash<int, QPair<QString, int>> products;
        for (const QVariantList& p : records(dir, QStringLiteral("Producto.db")))
            products.insert(p[0].toInt(), {p[1].toString(), p[2].toInt()});
        QSet<QDate> days;
        QDateTime previous;
        for (const QVariantList& s : records(dir, QStringLiteral("Ventas.DB"))) {
            QVERIFY(products.contains(s[2].toInt()));
            QCOMPARE(s[3].toInt(), products[s[2].toInt()].second);
            QCOMPARE(s[4].toString(), products[s[2].toInt()].first);
            QVERIFY(s[1].toDateTime() >= previous); // the table's order is the order of sale
            previous = s[1].toDateTime();
            days << previous.date();
        }
        QCOMPARE(days.size(), 5);
        QVERIFY(days.contains(QDate(2026, 12, 4)) && days.contains(QDate(2026, 12, 8)));

        try {
            createDemoDatabase(dir);
            QFAIL("a demonstration database over an existing one was accepted");
        } catch (const Error& e) {
            QVERIFY(e.message().contains(QStringLiteral("not empty")));
        }
    }

    void importMeetsKeysAlreadyInTheTable()
    {
        const QString dir = makeDatabase(tmp_, QStringLiteral("existing"));
        importBytes(dir, QStringLiteral("Abuela.DB"), "Sintomas,Indicaciones\r\nHipo,Agua del tiempo\r\nTos,Miel\r\n");
        const QByteArray before = exportBytes(dir, QStringLiteral("Abuela.DB"));
        const QByteArray file = "Sintomas,Indicaciones\r\nAjo,Nuevo\r\nHipo,Otra\r\nhipo,Minúsculas\r\nTos,Otra\r\n";

        // Plain import: refused with the count, the first such key and both ways out.
        QString m = refusalWith(dir, QStringLiteral("Abuela.DB"), file, {});
        for (const char* part : {"2 records of the file have keys that are already in the table", "'Hipo', row 2",
                                 "--skip-existing", "--replace"})
            QVERIFY2(m.contains(QLatin1String(part)), qPrintable(m));
        QCOMPARE(exportBytes(dir, QStringLiteral("Abuela.DB")), before);
        m = refusalWith(dir, QStringLiteral("Abuela.DB"), "Sintomas\r\nAjo\r\nTos\r\n", {});
        QVERIFY2(m.contains(QLatin1String("1 record of the file has a key that is already")), qPrintable(m));
        // A broken record is still named first, the keys notwithstanding.
        m = refusalWith(dir, QStringLiteral("Abuela.DB"), file + ",sin clave\r\n", {});
        QVERIFY2(m.contains(QLatin1String("row 5")) && m.contains(QLatin1String("must have a value")), qPrintable(m));

        // Skipping keeps the table's records; a key differing in case is a new key.
        ImportOptions skip;
        skip.existing = ExistingKeys::Skip;
        ImportResult r = importWith(dir, QStringLiteral("Abuela.DB"), file, skip);
        QCOMPARE(r.imported, qint64(2));
        QCOMPARE(r.skipped, qint64(2));
        QList<QVariantList> rows = records(dir, QStringLiteral("Abuela.DB"));
        QCOMPARE(rows.size(), 4);
        QStringList seen;
        for (const QVariantList& row : rows)
            seen << row[0].toString() + QLatin1Char('=') + row[1].toString();
        QVERIFY(seen.contains(QStringLiteral("Hipo=Agua del tiempo")));
        QVERIFY(seen.contains(QStringLiteral("Tos=Miel")));
        QVERIFY(seen.contains(QStringLiteral("hipo=Minúsculas")));
        // The same file once more adds nothing.
        r = importWith(dir, QStringLiteral("Abuela.DB"), file, skip);
        QCOMPARE(r.imported, qint64(0));
        QCOMPARE(r.skipped, qint64(4));
        QCOMPARE(records(dir, QStringLiteral("Abuela.DB")).size(), 4);
        // A key twice in the file but not in the table is imported twice, as before.
        r = importWith(dir, QStringLiteral("Abuela.DB"), "Sintomas\r\nMareo\r\nMareo\r\nTos\r\n", skip);
        QCOMPARE(r.imported, qint64(2));
        QCOMPARE(r.skipped, qint64(1));
        QVERIFY(Database::check(dir).isEmpty());

        // Producto.db has no index field; its unique Codigo tells its records.
        importBytes(dir, QStringLiteral("Producto.db"), "Codigo,Descripcion,Precio\r\n2001,Tila,90\r\n");
        const QByteArray again = "Codigo,Descripcion,Precio\r\n2002,Poleo,70\r\n2001,Tila nueva,95\r\n";
        m = refusalWith(dir, QStringLiteral("Producto.db"), again, {});
        QVERIFY2(m.contains(QLatin1String("1 record of the file has a key")) &&
                     m.contains(QLatin1String("Codigo '2001', row 2")),
                 qPrintable(m));
        r = importWith(dir, QStringLiteral("Producto.db"), again, skip);
        QCOMPARE(r.imported, qint64(1));
        QCOMPARE(r.skipped, qint64(1));
        QCOMPARE(exportBytes(dir, QStringLiteral("Producto.db")),
                 QByteArray("Codigo,Descripcion,Precio\r\n2001,Tila,90\r\n2002,Poleo,70\r\n"));
        QVERIFY(refusalWith(dir, QStringLiteral("Ventas.DB"),
                            "Caja,Fecha y Hora,Codigo,Importe\r\n1,2026-01-01,1,1\r\n", skip)
                    .contains(QLatin1String("no key field")));
    }

    void largeImportNamesTheFirstBrokenRecord()
    {
        // Records are written in batches: a refusal must still name the first
        // record that breaks a rule, inside a batch or across two.
        const QString dir = makeDatabase(tmp_, QStringLiteral("batches"));
        auto products = [](int count, int repeatAt, int badAt) {
            QByteArray csv = "Codigo,Descripcion,Precio\r\n";
            for (int i = 1; i <= count; ++i) {
                const int code = i == repeatAt ? 10 : i;
                csv += QByteArray::number(code) + ",Producto " + QByteArray::number(i) + "," +
                    (i == badAt ? QByteArray("caro") : QByteArray::number(i * 10)) + "\r\n";
            }
            return csv;
        };
        QString m = refusal(dir, QStringLiteral("Producto.db"), products(300, 100, 0));
        QVERIFY2(m.contains(QLatin1String("row 100 (line 101), field 'Codigo'")) &&
                     m.contains(QLatin1String("already has the value 10")),
                 qPrintable(m));
        m = refusal(dir, QStringLiteral("Producto.db"), products(300, 100, 110));
        QVERIFY2(m.contains(QLatin1String("row 100 ")), qPrintable(m));
        m = refusal(dir, QStringLiteral("Producto.db"), products(300, 120, 110));
        QVERIFY2(m.contains(QLatin1String("row 110 ")) && m.contains(QLatin1String("'caro'")), qPrintable(m));
        QVERIFY(records(dir, QStringLiteral("Producto.db")).isEmpty());
        QCOMPARE(importBytes(dir, QStringLiteral("Producto.db"), products(301, 0, 0)), qint64(301));
        const QList<QVariantList> rows = records(dir, QStringLiteral("Producto.db"));
        QCOMPARE(rows.size(), 301);
        QCOMPARE(rows.last().at(1).toString(), QStringLiteral("Producto 301"));
        QVERIFY(Database::check(dir).isEmpty());
    }

    void importKeepsTheWriteAheadLog()
    {
        // An import into an empty table may write without the log; afterwards
        // the table must be back in write-ahead mode, whether the import
        // succeeded, failed, or found the table open elsewhere.
        const QString dir = makeDatabase(tmp_, QStringLiteral("journal"));
        QCOMPARE(journalMode(dir, QStringLiteral("Abuela.DB")), QStringLiteral("wal"));
        QCOMPARE(importBytes(dir, QStringLiteral("Abuela.DB"), "Sintomas\r\nTos\r\nHipo\r\n"), qint64(2));
        QCOMPARE(journalMode(dir, QStringLiteral("Abuela.DB")), QStringLiteral("wal"));
        QVERIFY(
            refusal(dir, QStringLiteral("DIETAS.DB"), "Dieta\r\nSana\r\n\r\n,x\r\n").contains(QLatin1String("row 2")));
        QCOMPARE(journalMode(dir, QStringLiteral("DIETAS.DB")), QStringLiteral("wal"));
        TableCursor open(dir, QStringLiteral("Abuela.DB"), QStringLiteral("Sintomas"));
        open.open();
        QCOMPARE(importBytes(dir, QStringLiteral("Abuela.DB"), "Sintomas\r\nAjo\r\n", true), qint64(1));
        open.refresh();
        open.first();
        QCOMPARE(open.fieldByName(QStringLiteral("Sintomas")).value().toString(), QStringLiteral("Ajo"));
        QCOMPARE(journalMode(dir, QStringLiteral("Abuela.DB")), QStringLiteral("wal"));
        QVERIFY(Database::check(dir).isEmpty());
    }

    void readsSpanishSpreadsheets()
    {
        const QString dir = makeDatabase(tmp_, QStringLiteral("encodings"));
        // Semicolons, Windows-1252: é, ñ, the euro sign and curly quotes; a comma inside a field.
        const QByteArray csv = "Codigo;Descripcion;Precio\r\n"
                               "1;Caf\xE9 de cebada, 250 g;300\r\n"
                               "2;Pi\xF1ones \x80 \x93selectos\x94;1380\r\n";
        ImportOptions cp1252;
        cp1252.encoding = CsvEncoding::Windows1252;
        QCOMPARE(importWith(dir, QStringLiteral("Producto.db"), csv, cp1252).imported, qint64(2));
        QList<QVariantList> rows = records(dir, QStringLiteral("Producto.db"));
        QCOMPARE(rows[0].at(1).toString(), QStringLiteral("Café de cebada, 250 g"));
        QCOMPARE(rows[1].at(1).toString(), QStringLiteral("Piñones € “selectos”"));

        // The same bytes without the encoding: refused, with the place and the option named.
        const QString other = makeDatabase(tmp_, QStringLiteral("encodings-utf8"));
        QString m = refusalWith(other, QStringLiteral("Producto.db"), csv, {});
        for (const char* part : {"row 1 (line 2)", "'Descripcion'", "not valid UTF-8", "--encoding windows-1252"})
            QVERIFY2(m.contains(QLatin1String(part)), qPrintable(m));
        m = refusalWith(other, QStringLiteral("Abuela.DB"), "S\xEDntomas;Indicaciones\r\nTos;Miel\r\n", {});
        QVERIFY2(m.contains(QLatin1String("line 1")) && m.contains(QLatin1String("--encoding")), qPrintable(m));

        // ISO-8859-1, tabs found from the header; a quoted semicolon is no separator.
        ImportOptions latin1;
        latin1.encoding = CsvEncoding::Latin1;
        QCOMPARE(importWith(other, QStringLiteral("Abuela.DB"),
                            "Sintomas\tIndicaciones\r\nCa\xED"
                            "da;\t\"a; b\"\r\n",
                            latin1)
                     .imported,
                 qint64(1));
        rows = records(other, QStringLiteral("Abuela.DB"));
        QCOMPARE(rows[0].at(0).toString(), QStringLiteral("Caída;"));
        QCOMPARE(rows[0].at(1).toString(), QStringLiteral("a; b"));
        // A file marked as UTF-8 is not read as anything else.
        m = refusalWith(other, QStringLiteral("Abuela.DB"), "\xEF\xBB\xBFSintomas\r\nTos\r\n", latin1);
        QVERIFY2(m.contains(QLatin1String("UTF-8")) && m.contains(QLatin1String("without --encoding")), qPrintable(m));
        // A separator given outright wins over the header's count.
        ImportOptions comma;
        comma.separator = ',';
        m = refusalWith(other, QStringLiteral("Abuela.DB"), "Sintomas;Indicaciones\r\nx;y\r\n", comma);
        QVERIFY2(m.contains(QLatin1String("'Sintomas;Indicaciones'")), qPrintable(m));

        // 75 characters in 83 bytes fit the key field.
        const QByteArray longKey = QByteArray(67, 'k') + QString(8, QChar(0x00F1)).toUtf8();
        QCOMPARE(importWith(other, QStringLiteral("Abuela.DB"), "Sintomas\r\n" + longKey + "\r\n", {}).imported,
                 qint64(1));

        // Export the other way round; a character that Windows-1252 lacks stops it.
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        exportTable(dir, tableNamed(QStringLiteral("Producto.db")), &b, nullptr, ';', CsvEncoding::Windows1252);
        QCOMPARE(b.data(),
                 QByteArray("Codigo;Descripcion;Precio\r\n1;Caf\xE9 de cebada, 250 g;300\r\n"
                            "2;Pi\xF1ones \x80 \x93selectos\x94;1380\r\n"));
        post(dir, QStringLiteral("Producto.db"),
             {{QStringLiteral("Codigo"), 3},
              {QStringLiteral("Descripcion"), QStringLiteral("Té 🌿")},
              {QStringLiteral("Precio"), 1}});
        QBuffer c;
        c.open(QIODevice::WriteOnly);
        try {
            exportTable(dir, tableNamed(QStringLiteral("Producto.db")), &c, nullptr, ';', CsvEncoding::Windows1252);
            QFAIL("a character outside Windows-1252 was exported");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(QLatin1String("record 3 (line 4)")) &&
                         e.message().contains(QLatin1String("U+1f33f")),
                     qPrintable(e.message()));
        }
        // A memo's line breaks move the lines of the records after it.
        post(dir, QStringLiteral("Cosmetic.DB"),
             {{QStringLiteral("Producto Cosmetico"), QStringLiteral("A")},
              {QStringLiteral("Indicaciones"), QStringLiteral("una\r\ndos\rtres\ncuatro")}});
        post(dir, QStringLiteral("Cosmetic.DB"), {{QStringLiteral("Producto Cosmetico"), QStringLiteral("B 🌿")}});
        QBuffer d;
        d.open(QIODevice::WriteOnly);
        try {
            exportTable(dir, tableNamed(QStringLiteral("Cosmetic.DB")), &d, nullptr, ';', CsvEncoding::Windows1252);
            QFAIL("a character outside Windows-1252 was exported");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(QLatin1String("record 2 (line 6)")), qPrintable(e.message()));
        }
    }

    // A sales sheet as a spreadsheet set to Spanish saves it: semicolons,
    // Windows-1252, CR LF and dates with the day first, read as such only
    // where the regional settings put the day first.
    void readsASpanishSalesSheetUnderItsLocale()
    {
        const QString csv = tmp_.filePath(QStringLiteral("ventas-es.csv"));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Caja;Fecha y Hora;Codigo;Importe;Producto\r\n"
                "1;09/12/2026 10:15;2001;320;T\xE9 verde\r\n"
                "2;9/12/26 10:15;2002;150;Manzanilla\r\n"
                "1;1/2/2026 8:05:30;2003;90;Tila\r\n");
        f.close();
        auto import = [&](const char* locale, const QString& dir, QByteArray* err) {
            QProcess p;
            p.setProcessEnvironment(inLocale(locale));
            p.start(QStringLiteral(YERBALIS_ADMIN),
                    {QStringLiteral("import"), dir, QStringLiteral("ventas"), csv, QStringLiteral("--encoding"),
                     QStringLiteral("windows-1252")});
            p.waitForFinished(30000);
            *err = p.readAllStandardError();
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QByteArray err;
        const QString es = makeDatabase(tmp_, QStringLiteral("ventas-es"));
        QCOMPARE(import("es_ES.UTF-8", es, &err), 0);
        QCOMPARE(exportBytes(es, QStringLiteral("Ventas.DB")),
                 QByteArray("Caja,Fecha y Hora,Codigo,Importe,Producto\r\n"
                            "1,2026-12-09 10:15:00,2001,320,Té verde\r\n"
                            "2," +
                            QByteArray::number(fullYear(26)) +
                            "-12-09 10:15:00,2002,150,Manzanilla\r\n"
                            "1,2026-02-01 08:05:30,2003,90,Tila\r\n"));
        const QString c = makeDatabase(tmp_, QStringLiteral("ventas-c"));
        QCOMPARE(import("C.UTF-8", c, &err), 1);
        QVERIFY2(err.contains("row 1 (line 2), field 'Fecha y Hora'") && err.contains("put the day first"),
                 err.constData());
    }

    void sortKeyFromUtf8MatchesTheStore()
    {
        const QStringList texts = {QString(),
                                   QStringLiteral("a"),
                                   QStringLiteral("Árbol ñandú"),
                                   QStringLiteral("e\u0301 combinada"),
                                   QStringLiteral("Œuvre ǅ Ǽ ǿ ȳ"),
                                   QStringLiteral("漢字 и кириллица"),
                                   QStringLiteral("🌿🍵 té"),
                                   QStringLiteral("1º ª ¿¡ «» · ÿ ß"),
                                   emojiKey75()};
        for (const QString& t : texts) {
            const QByteArray u = t.toUtf8();
            QCOMPARE(sortKeyUtf8(u.constData(), u.size()), sortKey(t));
        }
        QVERIFY(sortKey(QStringLiteral("nu")) < sortKey(QStringLiteral("ñu")));
        QVERIFY(sortKey(QStringLiteral("ñu")) < sortKey(QStringLiteral("ob")));
        QVERIFY(sortKey(QStringLiteral("árbol")) < sortKey(QStringLiteral("arco")));
    }

    void demoSalesLieInThePast()
    {
        const QString dir = tmp_.filePath(QStringLiteral("demo-morning"));
        const QDateTime now(QDate(2026, 12, 8), QTime(10, 0));
        createDemoDatabase(dir, now);
        const QList<QVariantList> sales = records(dir, QStringLiteral("Ventas.DB"));
        QCOMPARE(sales.size(), 50);
        QDateTime previous;
        for (const QVariantList& s : sales) {
            QCOMPARE(s[0].toInt(), 1);
            QVERIFY2(s[1].toDateTime() <= now, qPrintable(s[1].toDateTime().toString()));
            QVERIFY(s[1].toDateTime() >= previous);
            QVERIFY(s[1].toDateTime().date() >= QDate(2026, 12, 3));
            previous = s[1].toDateTime();
        }
    }

    void reportSums()
    {
        const QString dir = makeDatabase(tmp_, QStringLiteral("report"));
        // Hand-computed: 1 March: 3 sales, 1500 + 250 - 300 = 1450; 2 March: none;
        // 3 March: 2 sales, 2147483647 + 2147483647 (beyond 32 bits) = 4294967294.
        importBytes(dir, QStringLiteral("Ventas.DB"),
                    "Caja,Fecha y Hora,Codigo,Importe,Producto\r\n"
                    "1,2026-03-03 00:00:00,9,2147483647,Grande\r\n"
                    "1,2026-03-01 00:00:00.000,1,1500,Primera del día\r\n"
                    "2,2026-03-01 13:00,2,250,Otra\r\n"
                    "1,2026-03-01 23:59:59.999,3,-300,Devolución\r\n"
                    "2,2026-02-28 23:59:59,4,77,Día anterior\r\n"
                    "2,2026-03-03 12:00,9,2147483647,Grande\r\n");
        auto find = [](const QList<DaySales>& days, const QString& day) {
            for (const DaySales& d : days)
                if (d.day == day)
                    return d;
            return DaySales{};
        };
        const QList<DaySales> all = salesByDay(dir, {}, {});
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0].day, QStringLiteral("2026-02-28"));
        QCOMPARE(find(all, QStringLiteral("2026-03-01")).sales, qint64(3));
        QCOMPARE(find(all, QStringLiteral("2026-03-01")).amount, qint64(1450));
        QCOMPARE(find(all, QStringLiteral("2026-03-03")).amount, qint64(4294967294));

        const QList<DaySales> march = salesByDay(dir, QDate(2026, 3, 1), QDate(2026, 3, 3));
        QCOMPARE(march.size(), 2);
        QString text;
        QTextStream s(&text);
        printSalesReport(s, march, true);
        s.flush();
        QCOMPARE(text,
                 QStringLiteral("Day,Sales,Amount\r\n2026-03-01,3,1450\r\n2026-03-03,2,4294967294\r\n"
                                "Total,5,4294968744\r\n"));
        QCOMPARE(salesByDay(dir, QDate(2026, 3, 1), QDate(2026, 3, 1)).size(), 1);
        QVERIFY(salesByDay(dir, QDate(2026, 3, 2), QDate(2026, 3, 2)).isEmpty());

        text.clear();
        printSalesReport(s, all, false);
        s.flush();
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.last().simplified(), QStringLiteral("Total 6 4294968821"));

        // By till: each day splits into its tills, and each till has its total.
        text.clear();
        printSalesReport(s, salesByDay(dir, QDate(2026, 3, 1), QDate(2026, 3, 3), true), true, true);
        s.flush();
        QCOMPARE(text,
                 QStringLiteral("Day,Till,Sales,Amount\r\n"
                                "2026-03-01,1,2,1200\r\n2026-03-01,2,1,250\r\n"
                                "2026-03-03,1,1,2147483647\r\n2026-03-03,2,1,2147483647\r\n"
                                "Total,1,3,2147484847\r\nTotal,2,2,2147483897\r\n"
                                "Total,,5,4294968744\r\n"));
    }

    // copy: every table, in its order, into a new directory; all or nothing;
    // never over records already there.
    void copyMovesAWholeDatabase()
    {
        const QString from = tmp_.filePath(QStringLiteral("copy-from"));
        shown("demo", [&] { return createDemoDatabase(from); });
        importBytes(from, QStringLiteral("Ventas.DB"),
                    "Caja,Fecha y Hora,Codigo,Importe,Producto\r\n"
                    "3,2026-03-01 10:00:00,7,350,\"Té verde, \"\"de mañana\"\"\"\r\n"
                    "3,2026-03-01 10:00:01,7,350,\r\n");
        const QString to = tmp_.filePath(QStringLiteral("copies/new"));
        const QList<CopiedTable> copied = shown("copy", [&] { return copyDatabase(from, to); });
        QCOMPARE(copied.size(), tables().size());
        for (const TableDef& t : tables()) {
            QCOMPARE(exportBytes(to, t.fileName), exportBytes(from, t.fileName));
            QCOMPARE(records(to, t.fileName), records(from, t.fileName));
        }
        QVERIFY(Database::check(to).isEmpty());
        QVERIFY2(QDir(tmp_.filePath(QStringLiteral("copies")))
                         .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot) ==
                     QStringList{QStringLiteral("new")},
                 "the staging directory is gone");

        // A database with records is never copied over.
        const QByteArray before = exportBytes(to, QStringLiteral("Ventas.DB"));
        try {
            copyDatabase(from, to);
            QFAIL("copied over a database with records");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(QStringLiteral("already holds data")), qPrintable(e.message()));
        }
        QCOMPARE(exportBytes(to, QStringLiteral("Ventas.DB")), before);

        // A refused table leaves every table of an existing empty database empty.
        const QString empty = makeDatabase(tmp_, QStringLiteral("copy-empty"));
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(
                         QFile::encodeName(Database::tablePath(empty, QStringLiteral("ALTERNAT.DB"))).constData(), &db),
                     SQLITE_OK);
            QCOMPARE(sqlite3_exec(db,
                                  "CREATE TRIGGER refuse BEFORE INSERT ON records BEGIN SELECT RAISE(ABORT, 'disk says "
                                  "no'); END",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        try {
            copyDatabase(from, empty);
            QFAIL("a refused table was reported copied");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(QStringLiteral("ALTERNAT.DB")) &&
                         e.message().contains(QStringLiteral("disk says no")),
                     qPrintable(e.message()));
        }
        for (const TableDef& t : tables())
            QVERIFY2(records(empty, t.fileName).isEmpty(), qPrintable(t.fileName));

        // Onto itself, or from a database that lacks tables: refused with the reason.
        QVERIFY_THROWS_EXCEPTION(Error, copyDatabase(from, from));
        QVERIFY_THROWS_EXCEPTION(
            Error, copyDatabase(tmp_.filePath(QStringLiteral("nowhere")), tmp_.filePath(QStringLiteral("x"))));
        QVERIFY(!QFileInfo::exists(tmp_.filePath(QStringLiteral("x"))));
    }

    // A shop moves its files to a server and back: the records, their order
    // and their texts arrive unchanged both ways.
    void copyToAServerAndBack()
    {
        const QString server = qEnvironmentVariable("YERBALIS_PG_TEST_SERVER");
        if (!isServerLocation(server))
            QSKIP("no PostgreSQL test server (scripts/pg.sh start; eval \"$(bash scripts/pg.sh env)\")");
        // An error of the server fails this test, naming it, and lets the others run.
        try {
            copyRoundTrip(server);
        } catch (const Error& e) {
            QFAIL(qPrintable(QStringLiteral("on the test server: %1").arg(e.message())));
        }
    }

    void copyRoundTrip(const QString& server)
    {
        const QString from = tmp_.filePath(QStringLiteral("to-server"));
        shown("demo", [&] { return createDemoDatabase(from); });
        post(from, QStringLiteral("Abuela.DB"),
             {{QStringLiteral("Sintomas"), QStringLiteral("Ñoñería ü")},
              {QStringLiteral("Indicaciones"), QStringLiteral("Línea uno\r\nlínea \"dos\", con coma")}});
        const QString name = QStringLiteral("yb_copy_%1").arg(QCoreApplication::applicationPid());
        const QString uri = pg::createDatabase(server, name);
        struct Drop {
            QString server, name;
            ~Drop()
            {
                Database::setLocation(QString()); // no connection of ours stays open on it
                try {
                    pg::dropDatabase(server, name);
                } catch (...) {
                }
            }
        } drop{server, name};

        const QList<CopiedTable> up = shown("copy up", [&] { return copyDatabase(from, uri); });
        QCOMPARE(up.size(), tables().size());
        const QString back = tmp_.filePath(QStringLiteral("from-server"));
        shown("copy back", [&] { return copyDatabase(uri, back); });
        for (const TableDef& t : tables()) {
            QCOMPARE(exportBytes(uri, t.fileName), exportBytes(from, t.fileName));
            QCOMPARE(exportBytes(back, t.fileName), exportBytes(from, t.fileName));
        }
        QVERIFY(Database::check(uri).isEmpty());
        // The server now holds records: a second copy onto it is refused whole.
        QVERIFY_THROWS_EXCEPTION(Error, copyDatabase(back, uri));
        QCOMPARE(exportBytes(uri, QStringLiteral("Ventas.DB")), exportBytes(from, QStringLiteral("Ventas.DB")));
    }

    void shownDatesReadBackInTheirCentury()
    {
        // The import's fallback and the report's periods read the form the
        // program shows, whose year may have two digits only.
        const QDateTime sale(QDate(QDate::currentDate().year(), 3, 7), QTime(9, 5, 3));
        QCOMPARE(parseCsvDateTime(dateTimeText(sale)), sale);
        QCOMPARE(parseDay(dateText(sale.date())), sale.date());
        QCOMPARE(parseDay(QStringLiteral("2026-03-07")), QDate(2026, 3, 7));
    }
};

QTEST_GUILESS_MAIN(TestTools)
#include "test_tools.moc"
