// The program's entry point: opens the manual beside the program and shows
// its skinned window.

#include "application.h"

#include "archive.h"
#include "logging.h"
#include "mainform.h"
#include "paths.h"
#include "programoptions.h"
#include "qtsettingsstore.h"
#include "quitsignals.h"
#include "shellopen.h"
#include "sound.h"
#include "windowdirectory.h"

#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

using namespace carmanual;

namespace {

const char* const kCaption = "Руководство по ремонту и эксплуатации автомобиля";
const char* const kManualVariable = "CARMANUAL_MANUAL";

void ShowStartError(const QString& text) {
    std::cerr << "carmanual: " << text.toStdString() << '\n';
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kCaption), text, QMessageBox::Ok);
    box.exec();
}

// CARMANUAL_REPORT_FIRST_PAINT=1: once the main window's first frame is
// painted and handed to the display, print on standard error
//   first-paint <ms since main> ms clock_us=<steady clock in microseconds>
// and once start-up has built everything else
//   startup-complete <ms since main> ms clock_us=<...>
// The clock lets a launcher measure from the moment it started the process.
class TFirstPaintReporter final : public QObject {
public:
    explicit TFirstPaintReporter(std::chrono::steady_clock::time_point started)
        : m_started(started) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            // The frame is flushed when the paint event is done: report after it.
            QTimer::singleShot(0, this, [this] { Report("first-paint"); });
        }
        return QObject::eventFilter(watched, event);
    }

    void Report(const char* what) const {
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::duration<double, std::milli> ms = now - m_started;
        const auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
        std::fprintf(stderr, "%s %.1f ms clock_us=%lld\n", what, ms.count(),
                     static_cast<long long>(us.count()));
        std::fflush(stderr);
    }

private:
    std::chrono::steady_clock::time_point m_started;
    bool m_reported = false;
};

// The folder whose manual is shown: the one given with --manual (kept in the
// environment, so the program's own document and thesaurus windows show the
// same manual, and remembered for the next start without it), the installed
// demo with --demo; without either, the one beside the program, else the one
// shown last, else the installed demo.
std::filesystem::path ManualFolder(const TProgramOptions& options,
                                   const std::filesystem::path& programFolder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto holdsManual = [&error](const fs::path& folder) {
        return fs::exists(folder / "interface.dat", error) ||
               fs::exists(folder / "Struct.txt", error);
    };
    const fs::path demo = programFolder.parent_path() / "share" / "carmanual" / "demo";
    QSettings recent;
    const QString lastKey = QStringLiteral("LastManual");
    fs::path folder;
    if (options.ManualFolder) {
        folder = fs::absolute(*options.ManualFolder, error).lexically_normal();
        if (holdsManual(folder))
            recent.setValue(lastKey, QString::fromStdString(folder.string()));
    } else if (options.Demo) {
        folder = demo;
    } else if (const QByteArray inherited = qgetenv(kManualVariable); !inherited.isEmpty()) {
        return fs::path(inherited.toStdString());
    } else if (holdsManual(programFolder)) {
        return programFolder;
    } else if (const fs::path last = recent.value(lastKey).toString().toStdString();
               !last.empty() && holdsManual(last)) {
        folder = last;
    } else if (holdsManual(demo)) {
        folder = demo;
    } else {
        return programFolder;
    }
    qputenv(kManualVariable, QByteArray::fromStdString(folder.string()));
    return folder;
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // The options of a Linux program come first: they need no display.
    std::vector<std::string> given(argv + (argc > 0 ? 1 : 0), argv + argc);
    const TProgramOptions options = ParseProgramOptions(given);
    if (!options.Error.empty()) {
        std::cerr << "carmanual: " << options.Error << "\nTry 'carmanual --help'.\n";
        return 1;
    }
    if (options.ShowHelp) {
        std::cout << ProgramUsage();
        return 0;
    }
    if (options.ShowVersion) {
        std::cout << "carmanual " CARMANUAL_VERSION "\n";
        return 0;
    }

    TApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korrinel"));
    QApplication::setApplicationName(QStringLiteral("carmanual"));
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtPlatform();
    InstallCoreLogSink();
    QuitOnTerminationSignals();

    // Qt has taken its own options (-platform, -style...) out of the arguments.
    std::vector<std::string> left;
    for (const QString& a : QCoreApplication::arguments().mid(1))
        left.push_back(a.toLocal8Bit().toStdString());
    const TProgramOptions run = ParseProgramOptions(left);
    InitProgramPaths(ManualFolder(run, QCoreApplication::applicationDirPath().toStdString()));
    const QString folder = QString::fromStdString(ProgramFolder().string());

    // The manual: its archive beside the program. A manual kept as plain
    // files (a publisher's working copy) runs without one.
    try {
        OpenArchive(ProgramDir() + "interface.dat");
        SetArchiveRoot(ArchiveRootFor(ProgramDir()));
    } catch (const EArchiveDamaged& e) {
        std::cerr << "carmanual: the archive is damaged: " << e.Path() << '\n';
        ShowStartError(QStringLiteral("Файл интерфейса руководства повреждён:\n%1\n\n"
                                      "Скопируйте файл interface.dat с диска руководства заново "
                                      "или переустановите руководство.")
                           .arg(QString::fromStdString(e.Path())));
        return 3;
    } catch (const EFOpenError&) {
        if (!ArchiveFileExists(ProgramDir() + "Struct.txt")) {
            ShowStartError(QStringLiteral("Не найден файл интерфейса руководства interface.dat.\n\n"
                                          "Папка: %1\n\n"
                                          "Программа показывает руководство, файл interface.dat "
                                          "которого лежит рядом с ней. Запустите её с диска "
                                          "руководства или установите руководство заново.")
                               .arg(QDir::toNativeSeparators(folder)));
            return 2;
        }
    }

    TSoundPlayer sound;
    TDesktopShell shell;
    TMainServices services;
    services.Sound = &sound;
    services.Shell = &shell;
    services.OpenSettings = [](const std::string& title) -> std::unique_ptr<ISettingsStore> {
        return std::make_unique<TQtSettingsStore>(title);
    };

    auto* form = new TMainForm(services);
    TFirstPaintReporter firstPaint(started);
    if (qEnvironmentVariableIntValue("CARMANUAL_REPORT_FIRST_PAINT") != 0) {
        form->installEventFilter(&firstPaint);
        // Queued: the first-paint line, posted from the same frame, comes first.
        QObject::connect(
            form, &TMainForm::StartupCompleted, &firstPaint,
            [&firstPaint] { firstPaint.Report("startup-complete"); }, Qt::QueuedConnection);
    }
    // The sound player's module and the audio output are opened once the
    // window is complete, so the first click does not wait for them.
    QObject::connect(form, &TMainForm::StartupCompleted, &sound,
                     [&sound] { QTimer::singleShot(0, &sound, [&sound] { sound.Prepare(); }); });
    QStringList arguments;
    for (const std::string& a : run.Arguments)
        arguments.append(QString::fromLocal8Bit(a));
    int rc = 0;
    switch (form->FormCreate(arguments)) {
    case TMainForm::TCreateResult::Shown:
        if (form->RunMode() != TMainForm::TRunMode::Skinned)
            form->show(); // the help and thesaurus windows are built by their own modes
        rc = app.exec();
        break;
    case TMainForm::TCreateResult::AlreadyRunning:
        rc = 0;
        break;
    case TMainForm::TCreateResult::NoManual:
        ShowStartError(QStringLiteral("В файле интерфейса нет описания окна (Struct.txt).\n\n"
                                      "Папка: %1\n\nПереустановите руководство.")
                           .arg(QDir::toNativeSeparators(folder)));
        rc = 2;
        break;
    case TMainForm::TCreateResult::Terminate:
        rc = 0;
        break;
    }
    form->FormDestroy();
    delete form;
    return rc;
}
