// The engine interface, one suite for every engine: on table files (real
// temporary directories), and on a PostgreSQL server when
// YERBALIS_TEST_DATABASE names one (scripts/test.sh runs it both ways); the
// choice of engine by location, and the field rules shared by the cursor and
// the import.

#include "TestDatabase.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Engine.h"
#include "store/Errors.h"
#include "store/FieldRules.h"
#include "store/SortKey.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace yb;
using namespace yb::test;

namespace {

const TableDef& table(const char* name) { return *findTable(QString::fromUtf8(name)); }

int opened = 0;
std::unique_ptr<Engine> fakeServer(const QString&)
{
    ++opened;
    return openEngine(QDir::tempPath());
}

// Damages a table behind the engine's back, as a crash or another program
// might: `sql` runs on the table's records (named `records` in a table file,
// by the table's name on the server). Returns the error, empty on success.
QString damage(const QString& location, const TableDef& t, QString sql)
{
    if (isServerLocation(location)) {
        sql.replace(QStringLiteral("records"), QLatin1Char('"') + t.fileName + QLatin1Char('"'));
        PGconn* c = PQconnectdb(location.toUtf8().constData());
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        const QString error = PQresultStatus(r) == PGRES_COMMAND_OK ? QString() : QString::fromUtf8(PQerrorMessage(c));
        PQclear(r);
        PQfinish(c);
        return error;
    }
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(location + QLatin1Char('/') + t.fileName).constData(), &db);
    const QString error = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK
        ? QString()
        : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return error;
}

} // namespace

class TestEngine : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    test::FreshDatabases databases_;
    QString location_;
    std::unique_ptr<Engine> engine_;

    WriteResult product(EngineTable& t, int code, const QString& desc, int price)
    {
        return t.insert({0, 1, 2}, {code, desc, price}, {});
    }
    WriteResult entry(EngineTable& t, const QString& key, const QString& memo = {})
    {
        // GLOSARIO.DB: "Definición:" memo, "Término médico" key.
        return t.insert({1, 0}, {key, memo.isNull() ? QVariant() : QVariant(memo)}, sortKey(key));
    }

private slots:
    void init()
    {
        static int n = 0;
        engine_.reset();
        YB_REACH_TEST_SERVER(location_ = databases_.make(tmp_.filePath(QStringLiteral("db%1").arg(++n))));
        engine_ = Database::open(location_);
        QVERIFY(engine_->exists());
        for (const TableDef& t : tables())
            QVERIFY2(engine_->hasTable(t), qPrintable(t.fileName));
        QCOMPARE(engine_->check(), QStringList());
    }
    void cleanup() { engine_.reset(); }

    // Key order is the byte order of the sort keys, with the id after them;
    // reading goes both ways from any place, and finds by range and value.
    // Table files of the first format, which keep the full keys, read and
    // write as the current ones, which keep compact keys.
    void keyOrderReadAndFind_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("current") << 0;
        QTest::newRow("first format of table files") << 1;
    }
    void keyOrderReadAndFind()
    {
        QFETCH(int, format);
        if (format && test::onServer())
            QSKIP("table files only");
        if (format) // the file as the first format made it
            QCOMPARE(damage(location_, table("GLOSARIO.DB"),
                            QStringLiteral("ALTER TABLE records RENAME COLUMN yb_key TO yb_sortkey; "
                                           "PRAGMA user_version=1")),
                     QString());
        std::unique_ptr<EngineTable> t = engine_->openTable(table("GLOSARIO.DB"));
        QVERIFY(t->isEmpty());
        QVERIFY(t->read({0}, RecordOrder::Key, {}, true, 5).isEmpty());
        const QStringList keys{QStringLiteral("ñandú"), QStringLiteral("Nácar"),  QStringLiteral("nacer"),
                               QStringLiteral("oveja"), QStringLiteral("Árnica"), QStringLiteral("arnica"),
                               QStringLiteral("zeta"),  QStringLiteral("Ñu"),     QStringLiteral("árbol"),
                               QStringLiteral("nacer")};
        for (const QString& k : keys)
            QCOMPARE(entry(*t, k, QStringLiteral("de ") + k).outcome, WriteResult::Written);
        QCOMPARE(t->count(), qint64(keys.size()));
        QVERIFY(!t->isEmpty());

        // The expected order: sort keys compared byte by byte, then insertion.
        QList<QPair<QByteArray, int>> expected;
        for (int i = 0; i < keys.size(); ++i)
            expected << qMakePair(sortKey(keys[i]), i);
        std::sort(expected.begin(), expected.end());
        QStringList order;
        for (const auto& p : expected)
            order << keys[p.second];

        const Columns cols{1, 0};
        QList<StoredRecord> all = t->read(cols, RecordOrder::Key, {}, true, 100);
        QCOMPARE(texts(all), order);
        QVERIFY(order.indexOf(QStringLiteral("nacer")) < order.indexOf(QStringLiteral("ñandú")));
        // Equal keys: by id.
        const int twin = int(order.indexOf(QStringLiteral("nacer")));
        QVERIFY(all[twin].id < all[twin + 1].id);
        QCOMPARE(all[0].values[1].toString(), QStringLiteral("de ") + order[0]);

        // Paging forward and backward from places, three at a time.
        QStringList forward, backward;
        Bookmark at;
        for (;;) {
            const QList<StoredRecord> page = t->read(cols, RecordOrder::Key, at, true, 3);
            forward += texts(page);
            if (page.size() < 3)
                break;
            at = page.last().place();
        }
        QCOMPARE(forward, order);
        at = {};
        for (;;) {
            const QList<StoredRecord> page = t->read(cols, RecordOrder::Key, at, false, 3);
            backward += texts(page);
            if (page.size() < 3)
                break;
            at = page.last().place();
        }
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, order);
        QCOMPARE(texts(t->read(cols, RecordOrder::Key, all[4].place(), false, 2)), (QStringList{order[3], order[2]}));

        // Table order and reading by id.
        QCOMPARE(texts(t->read(cols, RecordOrder::Table, {}, true, 100)), keys);
        QCOMPARE(texts(t->read(cols, RecordOrder::Table, {}, false, 1)), QStringList{keys.last()});
        const std::optional<StoredRecord> r = t->readById({0}, all[2].id);
        QVERIFY(r.has_value());
        QCOMPARE(r->values, QVariantList{QVariant(QStringLiteral("de ") + order[2])});
        QCOMPARE(r->revision, qint64(1));
        QVERIFY(!t->readById({0}, 999999).has_value());

        // A prefix range: every key that begins with "na" in any case or accent.
        RecordFilter range;
        range.hasKeyRange = true;
        range.keyLo = sortKeyPrefix(QStringLiteral("na"));
        range.keyHi = range.keyLo + QByteArray(1, char(0xFF));
        QStringList found;
        t->find(cols, range, RecordOrder::Key, [&](const StoredRecord& rec) {
            found << rec.values[0].toString();
            return true;
        });
        QCOMPARE(found, (QStringList{QStringLiteral("Nácar"), QStringLiteral("nacer"), QStringLiteral("nacer")}));
        // An exact key, and a stop after the first.
        RecordFilter exact;
        exact.hasKeyRange = exact.keyEquals = true;
        exact.keyLo = sortKey(QStringLiteral("nacer"));
        int visits = 0;
        t->find(cols, exact, RecordOrder::Key, [&](const StoredRecord&) { return ++visits < 1; });
        QCOMPARE(visits, 1);
        // Equal values, with quotes and SQL in them taken as plain text.
        const QString odd = QStringLiteral("x'); DROP TABLE \"GLOSARIO.DB\"; --\\");
        QCOMPARE(entry(*t, odd, QString()).outcome, WriteResult::Written);
        RecordFilter eq;
        eq.equals << RecordFilter::Equal{1, odd};
        found.clear();
        t->find(cols, eq, RecordOrder::Key, [&](const StoredRecord& rec) {
            found << rec.values[0].toString();
            return true;
        });
        QCOMPARE(found, QStringList{odd});
        RecordFilter none;
        none.equals << RecordFilter::Equal{0, QVariant()};
        found.clear();
        t->find(cols, none, RecordOrder::Key, [&](const StoredRecord& rec) {
            found << rec.values[0].toString();
            return true;
        });
        QCOMPARE(found, QStringList{odd});
        QCOMPARE(engine_->check(), QStringList());
        if (test::onServer())
            return;
        // The file keeps the keys in its own format.
        t.reset();
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(location_ + QStringLiteral("/GLOSARIO.DB")).constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           format ? "SELECT yb_sortkey FROM records WHERE yb_id = 1"
                                  : "SELECT yb_key FROM records WHERE yb_id = 1",
                           -1, &st, nullptr);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        const QByteArray key(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        const QByteArray first = keys[0].toUtf8();
        QCOMPARE(key, format ? sortKey(keys[0]) : compactSortKeyUtf8(first.constData(), first.size()));
        // A file of a later format is refused, not misread.
        QCOMPARE(damage(location_, table("GLOSARIO.DB"), QStringLiteral("PRAGMA user_version=3")), QString());
        try {
            engine_->openTable(table("GLOSARIO.DB"));
            QFAIL("a table file of a later format was opened");
        } catch (const EngineError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("newer version")), qPrintable(e.message()));
        }
    }

    // Many pages: a scan sees every record once, in order, and a visitor may
    // write through the same engine while it scans.
    void scanAcrossPages()
    {
        std::unique_ptr<EngineTable> sales = engine_->openTable(table("Ventas.DB"));
        std::unique_ptr<EngineTable> products = engine_->openTable(table("Producto.db"));
        {
            std::unique_ptr<BulkInsert> bulk = sales->bulkInsert(false);
            for (int i = 1; i <= 1300; ++i)
                bulk->add({1, QDateTime(QDate(2026, 1, 1), QTime(9, 0)), i, i, QVariant()}, {}, i);
            QCOMPARE(bulk->commit(), qint64(1300));
        }
        int expect = 1;
        sales->scan({2}, RecordOrder::Table, [&](const StoredRecord& r) {
            if (r.values[0].toInt() != expect)
                return false;
            if (expect % 500 == 0)
                product(*products, expect, QStringLiteral("P"), 1);
            ++expect;
            return true;
        });
        QCOMPARE(expect, 1301);
        QCOMPARE(products->count(), qint64(2));
    }

    // Values of every type come back as written; texts are bound, never spliced.
    void valuesRoundTrip()
    {
        std::unique_ptr<EngineTable> sales = engine_->openTable(table("Ventas.DB"));
        const QDateTime when(QDate(2026, 3, 29), QTime(2, 30, 15, 123)); // a DST gap in Madrid
        const QDateTime old(QDate(1968, 2, 29), QTime(23, 59, 59, 999));
        QCOMPARE(sales
                     ->insert({0, 1, 2, 3, 4},
                              {qint64(-32768), when, 2147483647, -5, QStringLiteral("Té 'verde' \"ñ\"")}, {})
                     .outcome,
                 WriteResult::Written);
        QCOMPARE(sales->insert({0, 1, 2, 3}, {32767, old, -2147483647 - 1, 0}, {}).outcome, WriteResult::Written);
        const QList<StoredRecord> rs = sales->read({0, 1, 2, 3, 4}, RecordOrder::Table, {}, true, 10);
        QCOMPARE(rs.size(), 2);
        QCOMPARE(rs[0].values[0], QVariant(-32768));
        QCOMPARE(rs[0].values[1].toDateTime().date(), when.date());
        QCOMPARE(rs[0].values[1].toDateTime().time(), when.time());
        QCOMPARE(rs[0].values[2], QVariant(2147483647));
        QCOMPARE(rs[0].values[3], QVariant(-5));
        QCOMPARE(rs[0].values[4], QVariant(QStringLiteral("Té 'verde' \"ñ\"")));
        QCOMPARE(rs[1].values[1].toDateTime().time(), old.time());
        QCOMPARE(rs[1].values[1].toDateTime().date(), old.date());
        QCOMPARE(rs[1].values[2], QVariant(-2147483647 - 1));
        QVERIFY(rs[1].values[4].isNull());

        // A memo of any length.
        std::unique_ptr<EngineTable> g = engine_->openTable(table("GLOSARIO.DB"));
        const QString memo = QString(100000, QChar(0x00F1)) + QStringLiteral("\nfin");
        QCOMPARE(entry(*g, QStringLiteral("largo"), memo).outcome, WriteResult::Written);
        QCOMPARE(onlyRecord(*g, {0}).values[0].toString(), memo);
        QCOMPARE(entry(*g, QString(75, QChar(0x00E9))).outcome, WriteResult::Written);
        if (test::onServer()) {
            // The server's column types refuse, rather than cut, a text longer
            // than its field and an empty required field (on table files the
            // field rules above the engine do).
            QVERIFY_THROWS_EXCEPTION(EngineError, entry(*g, QString(76, QLatin1Char('x'))));
            QVERIFY_THROWS_EXCEPTION(EngineError, sales->insert({0, 1}, {1, when}, {}));
            QCOMPARE(sales->count(), qint64(2));
        }
    }

    // An update is written only over the revision it read: otherwise it is
    // refused as changed or deleted; a repeated product code is a duplicate key.
    void guardedUpdates()
    {
        std::unique_ptr<EngineTable> p = engine_->openTable(table("Producto.db"));
        const WriteResult a = product(*p, 7, QStringLiteral("Tila"), 120);
        QCOMPARE(a.outcome, WriteResult::Written);
        QCOMPARE(a.revision, qint64(1));
        const WriteResult b = product(*p, 8, QStringLiteral("Poleo"), 90);
        QVERIFY(b.id > a.id);

        const WriteResult dup = product(*p, 7, QStringLiteral("Otra"), 1);
        QCOMPARE(dup.outcome, WriteResult::DuplicateKey);
        QCOMPARE(dup.field, QStringLiteral("Codigo"));
        QVERIFY(!dup.message.isEmpty());

        WriteResult w = p->update(a.id, 1, {2}, {125}, {});
        QCOMPARE(w.outcome, WriteResult::Written);
        QCOMPARE(w.revision, qint64(2));
        w = p->update(a.id, 1, {2}, {999}, {});
        QCOMPARE(w.outcome, WriteResult::Changed);
        QCOMPARE(p->readById({2}, a.id)->values[0], QVariant(125));
        // Another till's table sees the same revisions.
        std::unique_ptr<EngineTable> other = engine_->openTable(table("Producto.db"));
        QCOMPARE(other->update(a.id, 2, {2}, {130}, {}).outcome, WriteResult::Written);
        QCOMPARE(p->update(a.id, 2, {2}, {140}, {}).outcome, WriteResult::Changed);
        QCOMPARE(p->readById({2}, a.id)->values[0], QVariant(130));
        // A code no integer field can hold finds nothing, as on table files.
        RecordFilter huge;
        huge.equals << RecordFilter::Equal{0, qint64(99999999999)};
        bool any = false;
        p->find({0}, huge, RecordOrder::Table, [&](const StoredRecord&) { return any = true; });
        QVERIFY(!any);
        w = p->update(b.id, 1, {0}, {7}, {});
        QCOMPARE(w.outcome, WriteResult::DuplicateKey);
        QCOMPARE(w.field, QStringLiteral("Codigo"));
        QVERIFY(p->remove(b.id));
        QVERIFY(!p->remove(b.id));
        QCOMPARE(p->update(b.id, 1, {2}, {1}, {}).outcome, WriteResult::Deleted);
        // Ids are never given again.
        QVERIFY(product(*p, 9, QStringLiteral("Menta"), 80).id > b.id);

        // The sort key changes only when given.
        std::unique_ptr<EngineTable> g = engine_->openTable(table("GLOSARIO.DB"));
        const WriteResult e = entry(*g, QStringLiteral("beta"));
        QCOMPARE(g->update(e.id, 1, {0}, {QStringLiteral("alfa")}, sortKey(QStringLiteral("alfa"))).outcome,
                 WriteResult::Written);
        QCOMPARE(g->readById({}, e.id)->sortKey, sortKey(QStringLiteral("alfa")));
        QCOMPARE(g->update(e.id, 2, {1}, {QStringLiteral("memo")}, std::nullopt).outcome, WriteResult::Written);
        QCOMPARE(g->readById({}, e.id)->sortKey, sortKey(QStringLiteral("alfa")));
        QCOMPARE(g->readById({}, e.id)->revision, qint64(3));
    }

    // A transaction keeps all or nothing; a refused write inside it does not
    // end it; on the server transactions nest.
    void transactions()
    {
        std::unique_ptr<EngineTable> p = engine_->openTable(table("Producto.db"));
        {
            Transaction tx(*p);
            product(*p, 1, QStringLiteral("Uno"), 1);
            product(*p, 2, QStringLiteral("Dos"), 2);
        }
        QCOMPARE(p->count(), qint64(0));
        {
            Transaction tx(*p);
            product(*p, 1, QStringLiteral("Uno"), 1);
            QCOMPARE(product(*p, 1, QStringLiteral("Otra vez"), 1).outcome, WriteResult::DuplicateKey);
            product(*p, 2, QStringLiteral("Dos"), 2);
            tx.commit();
        }
        QCOMPARE(p->count(), qint64(2));
        QCOMPARE(engine_->openTable(table("Producto.db"), true)->count(), qint64(2)); // committed for everyone
        if (test::onServer()) {
            {
                Transaction tx(*p);
                {
                    Transaction inner(*p);
                    product(*p, 6, QStringLiteral("Seis"), 6);
                    inner.commit();
                }
                tx.commit();
            }
            QCOMPARE(p->count(), qint64(3));
            QVERIFY(p->remove(p->read({}, RecordOrder::Table, {}, false, 1).first().id));
            {
                Transaction tx(*p);
                product(*p, 3, QStringLiteral("Tres"), 3);
                {
                    Transaction inner(*p);
                    product(*p, 4, QStringLiteral("Cuatro"), 4);
                } // rolled back: the whole transaction is gone
                QVERIFY_THROWS_EXCEPTION(EngineError, tx.commit());
            }
        }
        QCOMPARE(p->count(), qint64(2));
        // After all that, single writes are their own transactions again.
        product(*p, 5, QStringLiteral("Cinco"), 5);
        QCOMPARE(p->count(), qint64(3));
    }

    // Bulk inserts: batches, a refusal naming its record and leaving nothing,
    // keys that were there before, replacing the table.
    void bulkInsert()
    {
        std::unique_ptr<EngineTable> p = engine_->openTable(table("Producto.db"));
        product(*p, 5000, QStringLiteral("Antes"), 1);
        {
            std::unique_ptr<BulkInsert> bulk = p->bulkInsert(false);
            for (int i = 1; i <= 150; ++i)
                bulk->add({i, QByteArray("Producto ") + QByteArray::number(i), i}, {}, 1000 + i);
            bulk->add({77, QStringLiteral("Repetido"), 1}, {}, 4242);
            try {
                bulk->commit();
                QFAIL("a repeated code was accepted");
            } catch (const BulkRefusal& r) {
                QCOMPARE(r.tag(), qint64(4242));
                QCOMPARE(r.field(), QStringLiteral("Codigo"));
                QCOMPARE(r.value(), QVariant(77));
            }
        }
        QCOMPARE(p->count(), qint64(1));
        {
            std::unique_ptr<BulkInsert> bulk = p->bulkInsert(false);
            for (int i = 1; i <= 130; ++i)
                bulk->add({i, QStringLiteral("Producto %1").arg(i), i}, {}, i);
            QCOMPARE(bulk->commit(), qint64(130));
        }
        QCOMPARE(p->count(), qint64(131));
        {
            std::unique_ptr<BulkInsert> bulk = p->bulkInsert(false);
            bulk->add({9000, QStringLiteral("Nunca"), 1}, {}, 1);
            bulk->flush();
            bulk->rollback();
        }
        QCOMPARE(p->count(), qint64(131));
        {
            std::unique_ptr<BulkInsert> bulk = p->bulkInsert(true);
            bulk->add({1, QStringLiteral("Solo"), 1}, {}, 1);
            QCOMPARE(bulk->commit(), qint64(1));
        }
        QCOMPARE(p->count(), qint64(1));

        std::unique_ptr<EngineTable> g = engine_->openTable(table("GLOSARIO.DB"));
        entry(*g, QStringLiteral("Ajo"));
        std::unique_ptr<BulkInsert> bulk = g->bulkInsert(false);
        bulk->add({QVariant(), QStringLiteral("Cebolla")}, sortKey(QStringLiteral("Cebolla")), 1);
        bulk->flush();
        QVERIFY(bulk->keyExistedBefore(sortKey(QStringLiteral("Ajo"))));
        QVERIFY(!bulk->keyExistedBefore(sortKey(QStringLiteral("Cebolla"))));
        QCOMPARE(bulk->commit(), qint64(1));
        QCOMPARE(texts(g->read({1}, RecordOrder::Key, {}, true, 10)),
                 (QStringList{QStringLiteral("Ajo"), QStringLiteral("Cebolla")}));
        QCOMPARE(engine_->check(), QStringList());
    }

    // The engine is chosen by the location; a server location without its
    // engine built in is a clear error that does not show the password.
    void choosesTheEngineByLocation()
    {
        QVERIFY(isServerLocation(QStringLiteral("postgresql://caja@servidor/yerbalis")));
        QVERIFY(isServerLocation(QStringLiteral("POSTGRES://servidor/yerbalis")));
        QVERIFY(!isServerLocation(QStringLiteral("/srv/postgresql/yerbalis")));
        QCOMPARE(Database::open(tmp_.path())->name(), QStringLiteral("SQLite"));
        registerServerEngine(QStringLiteral("postgresql"), nullptr);
        const QString e = errorOf([] { openEngine(QStringLiteral("postgresql://caja:secreto@servidor/yerbalis")); });
        QVERIFY2(e.contains(QStringLiteral("no engine for postgresql://")) &&
                     e.contains(QStringLiteral("servidor/yerbalis")),
                 qPrintable(e));
        QVERIFY(!e.contains(QStringLiteral("secreto")));
        registerServerEngine(QStringLiteral("postgres"), &fakeServer);
        openEngine(QStringLiteral("postgres://servidor/yerbalis"));
        QCOMPARE(opened, 1);
        QVERIFY(!errorOf([] { openEngine(QStringLiteral("postgresql://servidor/yerbalis")); }).isEmpty());
        pg::registerEngine(); // as this program registered it
    }

    void databaseLocationFromTheEnvironment()
    {
        qputenv("YERBALIS_DATA_DIR", "/tmp/yerbalis-datos");
        qunsetenv("YERBALIS_DATABASE");
        QCOMPARE(Database::defaultLocation(), QStringLiteral("/tmp/yerbalis-datos"));
        qputenv("YERBALIS_DATABASE", "postgresql://servidor/yerbalis");
        QCOMPARE(Database::defaultLocation(), QStringLiteral("postgresql://servidor/yerbalis"));
        QCOMPARE(Database::defaultDirectory(), QStringLiteral("/tmp/yerbalis-datos"));
        QVERIFY(!Database::prepare(QStringLiteral("postgresql://servidor/yerbalis"))); // creates nothing
        qunsetenv("YERBALIS_DATABASE");
        qunsetenv("YERBALIS_DATA_DIR");
    }

    // The rules of values set at a cursor: texts cut, ranges with their messages.
    void enteredValuesFollowTheFieldRules()
    {
        const FieldDef text{QStringLiteral("Descripcion"), FieldType::Text, 5, true};
        QCOMPARE(enteredValue(text, QStringLiteral("Manzanilla")), QVariant(QStringLiteral("Manza")));
        QVERIFY(enteredValue(text, QString()).isNull());
        const FieldDef small{QStringLiteral("Caja"), FieldType::SmallInt, 0, false};
        QCOMPARE(enteredValue(small, QStringLiteral("32767")), QVariant(32767));
        QCOMPARE(errorOf([&] { enteredValue(small, qint64(40000)); }),
                 QStringLiteral("40000 is not a valid value for field 'Caja'. The allowed range is -32768 to 32767"));
        QCOMPARE(errorOf([&] { enteredValue(small, QStringLiteral("12a")); }),
                 QStringLiteral("'12a' is not a valid integer value for field 'Caja'"));
        const FieldDef when{QStringLiteral("Fecha"), FieldType::DateTime, 0, false};
        QCOMPARE(enteredValue(when, QDate(2026, 12, 9)), QVariant(QDateTime(QDate(2026, 12, 9), QTime(0, 0))));
        QCOMPARE(errorOf([&] { enteredValue(when, QStringLiteral("mañana")); }),
                 QStringLiteral("'mañana' is not a valid date and time"));
    }

    // The rules of values read from a file: texts refused, not cut.
    void importedValuesFollowTheFieldRules()
    {
        auto problem = [](const FieldDef& f, const char* v) {
            try {
                importedValue(f, v, QStringLiteral("HINT"));
            } catch (const ImportProblem& p) {
                return p.problem;
            }
            return QString();
        };
        const FieldDef text{QStringLiteral("Descripcion"), FieldType::Text, 5, true};
        QCOMPARE(importedValue(text, "Ñandú", {}), QVariant(QByteArray("Ñandú")));
        QCOMPARE(problem(text, "Manzanilla"),
                 QStringLiteral("the text has 10 characters, more than the 5 the field holds"));
        QCOMPARE(problem(text, ""), QStringLiteral("the field must have a value"));
        QCOMPARE(problem(text, "\xC3"), QStringLiteral("the text is not valid UTF-8; HINT"));
        const FieldDef small{QStringLiteral("Caja"), FieldType::SmallInt, 0, false};
        QCOMPARE(problem(small, "-32769"), QStringLiteral("-32769 is out of the allowed range -32768 to 32767"));
        QCOMPARE(importedValue(small, "-32768", {}), QVariant(qint64(-32768)));
        const FieldDef when{QStringLiteral("Fecha"), FieldType::DateTime, 0, false};
        QCOMPARE(importedValue(when, "2026-02-28 10:30", {}), QVariant(QDateTime(QDate(2026, 2, 28), QTime(10, 30))));
        QCOMPARE(problem(when, "2026-02-30"),
                 QStringLiteral("'2026-02-30' is not a date and time (write it as YYYY-MM-DD HH:MM:SS)"));
        QVERIFY(importedValue(when, "", {}).isNull());
    }

    // The record check finds what was damaged behind the engine's back.
    void checkFindsDamagedRecords()
    {
        const TableDef& abuela = table("Abuela.DB");
        std::unique_ptr<EngineTable> t = engine_->openTable(abuela);
        for (const QString& k : {QStringLiteral("uno"), QStringLiteral("dos")})
            QCOMPARE(t->insert({0}, {k}, sortKey(k)).outcome, WriteResult::Written);
        QCOMPARE(engine_->check(), QStringList());
        // A key changed without its sort key: out of its place in key order.
        QCOMPARE(damage(location_, abuela,
                        QStringLiteral("UPDATE records SET \"Sintomas\" = 'tres' WHERE \"Sintomas\" = 'uno'")),
                 QString());
        QStringList problems = engine_->check();
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].contains(QStringLiteral("out of its place in key order")), qPrintable(problems[0]));
        if (test::onServer())
            return; // the server's column types refuse the rest
        // A record without its required key; an integer beyond its field's
        // range, which would be read back cut to 32 bits.
        QCOMPARE(damage(location_, abuela, QStringLiteral("INSERT INTO records(\"Indicaciones\") VALUES('sin clave')")),
                 QString());
        QCOMPARE(
            damage(location_, table("Producto.db"),
                   QStringLiteral(
                       "INSERT INTO records(\"Codigo\", \"Descripcion\", \"Precio\") VALUES(1, 'Tila', 3000000000)")),
            QString());
        problems = engine_->check();
        QCOMPARE(problems.size(), 4); // the key, then the record without key, also out of order, then the price
        QVERIFY(problems.join(QLatin1Char('\n')).contains(QStringLiteral("required field 'Sintomas'")));
        QVERIFY2(problems.last().contains(QStringLiteral("out of range in field 'Precio'")),
                 qPrintable(problems.last()));
        // A compact key whose weights no longer fit its text ("dos" weighed as "aos").
        QCOMPARE(damage(location_, abuela,
                        QStringLiteral("UPDATE records SET yb_key = CAST(x'12' || substr(yb_key, 2) AS BLOB) "
                                       "WHERE \"Sintomas\" = 'dos'")),
                 QString());
        problems = engine_->check();
        QVERIFY2(problems.contains(QStringLiteral("Abuela.DB: record 2 is out of its place in key order")),
                 qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
