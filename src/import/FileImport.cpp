#include "FileImport.h"

#include "ImportRun.h"
#include "LineReader.h"
#include "SeriesImport.h"
#include "common/AppError.h"
#include "common/Clock.h"
#include "common/Prompts.h"
#include "store/Database.h"
#include "store/IndicatorStore.h"
#include "store/RecordMerge.h"
#include "store/TableObject.h"

#include <QDir>

#include <exception>
#include <new>
#include <optional>

namespace {
const QString kNothingChangedWrongFile =
    QStringLiteral("Изменений в текущей таблице не произведено.\nВозможно Вы выбрали неверный файл.");
const QString kNothingChangedError =
    QStringLiteral("Изменений в текущей таблице не произведено.\nВозможно произошла ошибка.");

QString countLines(const ChangeCounters& counters) {
    const QString changed = counters.changed > 0 ? QStringLiteral("Изменено записей: ") +
                                                       QString::number(counters.changed) + QLatin1Char('.')
                                                 : QStringLiteral("Имеющиеся записи не были изменены.");
    const QString added =
        counters.added > 0 ? QStringLiteral("Добавлено записей: ") + QString::number(counters.added) + QLatin1Char('.')
                           : QStringLiteral("Новых записей добавлено не было.");
    return changed + QLatin1Char('\n') + added;
}
} // namespace

QString importReportText(const ChangeCounters& counters) {
    if (counters.added == 0 && counters.changed == 0)
        return kNothingChangedWrongFile;
    return countLines(counters);
}

QString importFailureText(const ChangeCounters& counters, int failedLine, const QString& reason) {
    QString text = counters.added > 0 || counters.changed > 0 ? countLines(counters) : kNothingChangedError;
    if (failedLine > 0)
        text += QStringLiteral("\nИмпорт прерван: ошибка в строке ") + QString::number(failedLine) + QLatin1Char('.');
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

namespace {
// The reason of the failure being handled, for the report; call only inside a catch block.
QString currentReason() {
    try {
        throw;
    } catch (const AppError& e) {
        return e.text();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Не хватило памяти.");
    } catch (const std::exception& e) {
        return QStringLiteral("Непредвиденная ошибка: %1.").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("Непредвиденная ошибка без описания.");
    }
}

void addReason(QString& reasons, const QString& reason) {
    if (reason.isEmpty() || reasons.contains(reason))
        return;
    if (!reasons.isEmpty())
        reasons += QLatin1Char('\n');
    reasons += reason;
}
} // namespace

namespace {
// One run of the import over one chosen file, in its steps. A failure of any step is noted with its reason and
// the run goes on to what must still happen (the pending record ended, the transaction committed or undone), so
// that the report at the end names every cause, each once.
class FileRun {
public:
    FileRun(IndicatorStore& store, ChangeCounters& counters, Prompts& prompts, const Clock& clock,
            const RegionalSettings& regional)
        : m_store(store), m_counters(counters), m_prompts(prompts), m_clock(clock), m_regional(regional) {}

    ImportOutcome run(Series series, UpdateMode mode, const QString& fileName) {
        const SeriesImport* recognition = SeriesImports::of(series);
        TableObject* dataset = nullptr;
        if (recognition)
            dataset = SeriesTable::of(series).layout == Layout::MrotRefin ? &m_store.tStavka : &m_store.tKurs;
        if (!recognition) {
            fail(QStringLiteral("Для выбранного ряда импорт из файла не предусмотрен."));
        } else if (mode != UpdateMode::ConsultantPlus && mode != UpdateMode::Garant) {
            fail(QStringLiteral("Не выбран источник файла: «КонсультантПлюс» или «Гарант»."));
        } else {
            const SeriesImportSource& source =
                mode == UpdateMode::ConsultantPlus ? recognition->consultant : recognition->garant;
            std::optional<LineReader> reader;
            attempt([&] { reader.emplace(openExport(*dataset, *recognition, fileName)); });
            if (reader && attempt([&] { mergeInOneTransaction(*reader, *dataset, source); }))
                return conclude();
        }
        endPending(dataset);
        return conclude();
    }

private:
    // The dataset on the table the recognition reads into, and the file's lines.
    static LineReader openExport(TableObject& dataset, const SeriesImport& recognition, const QString& fileName) {
        if (dataset.tableName() != QLatin1String(recognition.openedName)) {
            dataset.close();
            dataset.setTableName(QLatin1String(recognition.reopenName));
            dataset.open();
        }
        try {
            return LineReader::fromFile(fileName);
        } catch (const AppError&) {
            throw AppError(QStringLiteral("Не удалось открыть файл «%1».").arg(QDir::toNativeSeparators(fileName)));
        }
    }

    // Every record the file brings is merged in one transaction. What was merged before a failure of the file is
    // kept; a failed commit keeps nothing, and the series is shown as it is stored. Throws only when the
    // transaction cannot begin.
    void mergeInOneTransaction(LineReader& reader, TableObject& dataset, const SeriesImportSource& source) {
        {
            Database::Transaction transaction = beginTransaction();
            attempt([&] { mergeRecords(reader, dataset, source); });
            endPending(&dataset);
            if (attempt([&] { commit(transaction); }))
                return;
        } // the transaction is undone here
        attempt([&] {
            dataset.close();
            dataset.open();
        });
        m_counters.reset();
    }

    Database::Transaction beginTransaction() {
        try {
            return Database::Transaction(m_store.database());
        } catch (const DatabaseError& e) {
            throw DatabaseError::explained(QStringLiteral("Импорт не начат"),
                                           QStringLiteral("в таблицу ничего не записано"), e);
        }
    }

    static void commit(Database::Transaction& transaction) {
        try {
            transaction.commit();
        } catch (const DatabaseError& e) {
            throw DatabaseError::explained(QStringLiteral("Импортированные записи не сохранены"),
                                           QStringLiteral("в таблицу ничего не записано"), e);
        }
    }

    // Recognises the export by its signature and merges each record it reads; notes the line it failed on.
    void mergeRecords(LineReader& reader, TableObject& dataset, const SeriesImportSource& source) {
        MergeContext context{dataset, m_counters, m_prompts, m_clock, m_regional};
        ImportRun importRun(reader, m_regional, m_clock.today().year(),
                            [&context](const ImportedRecord& record, const ImporterProfile& profile) {
                                MergeImportedRecord(record, profile, context);
                            });
        try {
            runRecognition(importRun, source.signature, source.parser);
        } catch (...) {
            m_outcome.dosMode = importRun.dosMode;
            m_outcome.failedLine = reader.lineNumber();
            throw;
        }
        m_outcome.dosMode = importRun.dosMode;
        m_fileRead = true;
    }

    // A record that the merge did not finish is not stored.
    void endPending(TableObject* dataset) {
        attempt([&] {
            if (m_failed && dataset)
                dataset->cancel();
            m_store.active().endPending();
        });
    }

    ImportOutcome conclude() {
        if (!m_fileRead)
            m_failed = true; // no importer for the series, or no file source checked, or the file unreadable
        m_outcome.kind = m_failed ? ImportOutcome::Kind::Failure : ImportOutcome::Kind::Report;
        m_outcome.reason = m_failed ? m_reasons : QString();
        m_outcome.text =
            m_failed ? importFailureText(m_counters, m_outcome.failedLine, m_reasons) : importReportText(m_counters);
        m_prompts.message(m_outcome.text);
        return m_outcome;
    }

    // Runs a step; a failure is noted with its reason. Whether the step ended without one.
    template <typename Step> bool attempt(Step step) {
        try {
            step();
            return true;
        } catch (...) {
            fail(currentReason());
            return false;
        }
    }

    void fail(const QString& reason) {
        m_failed = true;
        addReason(m_reasons, reason);
    }

    IndicatorStore& m_store;
    ChangeCounters& m_counters;
    Prompts& m_prompts;
    const Clock& m_clock;
    const RegionalSettings& m_regional;
    ImportOutcome m_outcome;
    bool m_failed = false;
    bool m_fileRead = false;
    QString m_reasons;
};
} // namespace

FileImport::FileImport(IndicatorStore& store, ChangeCounters& counters, Prompts& prompts, const Clock& clock,
                       const RegionalSettings& regional, QString startDirectory)
    : m_store(store), m_counters(counters), m_prompts(prompts), m_clock(clock), m_regional(regional),
      m_startDirectory(std::move(startDirectory)) {}

const QString& FileImport::fileFilter() {
    static const QString filter = QStringLiteral("Text files (*.txt)|*.txt");
    return filter;
}

ImportOutcome FileImport::importChosenFile(Series series, UpdateMode mode) {
    ImportOutcome outcome;
    TableObject& grid = m_store.active();
    {
        // The grid does not follow the cursor while the records are merged.
        QuietControls quiet(grid);
        try {
            m_counters.reset();
            if (!m_startDirectory.isEmpty())
                QDir::setCurrent(m_startDirectory);
            const QString fileName = m_prompts.openFile(fileFilter(), m_startDirectory);
            if (!fileName.isEmpty())
                outcome = FileRun(m_store, m_counters, m_prompts, m_clock, m_regional).run(series, mode, fileName);
        } catch (...) {
            // Only the dialogs themselves can get here; the reason is still worth a line of its own.
            outcome.kind = ImportOutcome::Kind::Failure;
            outcome.reason = currentReason();
            try {
                m_prompts.message(importFailureText(m_counters, 0, outcome.reason));
            } catch (...) {
            }
        }
    }
    try {
        m_store.active().endPending();
    } catch (...) {
        m_prompts.message(currentReason());
    }
    return outcome;
}
