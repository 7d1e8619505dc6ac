/*
 * Keeps one borderless line edit per path input of the manual, placed at the input's coordinates
 * on the main window and visible only while its screen is current. Each box holds its path as a
 * manual-style name (Path), separate from the text shown. DisplayText derives the text; only a
 * reader's edit or a chosen folder turns text back into a name, through ManualName. Paths are read
 * from the settings store under PathInstall(index) when the boxes are created and written back on
 * destruction.
 */
#include "pathinputbox.h"

#include "paths.h"
#include "qtansi.h"
#include "settingnames.h"
#include "settingsstore.h"
#include "syntax.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <filesystem>

namespace carmanual {

namespace {

// A folder drawn in code: the style's icon would make Qt read the desktop's
// icon theme, which costs a noticeable part of the program's start.
QIcon FolderIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(150, 110, 30));
    painter.setBrush(QColor(246, 196, 84));
    painter.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
    painter.drawRect(QRectF(1.5, 2.5, 5, 2));
    return QIcon(pixmap);
}

} // namespace

namespace {

QString ChooseWithDialog(QWidget* parent, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Выберите папку"), startFolder);
}

// The path is built from the text's UTF-8 bytes.
std::filesystem::path PathOfQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::filesystem::path(
        std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace

QString TPathInputBox::DisplayText(std::string_view manualName) {
    if (Trim(manualName).empty())
        return {};
    return NativeName(manualName);
}

// Whitespace-only text gives an empty name. A lone "~" or a "~/" prefix is replaced by the home
// folder. An absolute path goes through FromNativePath into drive form, so "~/docs" becomes the
// home folder plus "/docs" before conversion. Any other text is only converted by ToAnsi.
std::string TPathInputBox::ManualName(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t == QLatin1String("~") || t.startsWith(QLatin1String("~/")))
        t = QDir::homePath() + t.mid(1);
    if (t.startsWith(QLatin1Char('/')))
        return FromNativePath(PathOfQString(t));
    return ToAnsi(t);
}

TPathInputBox::TPathInputBox(const TDynamicPathInputArray& boxes, QWidget* mainWindow,
                             ISettingsStore& store, int currentScreen, TFolderChooser chooseFolder)
    : m_mainWindow(mainWindow), m_store(store),
      m_chooseFolder(chooseFolder ? std::move(chooseFolder) : TFolderChooser(ChooseWithDialog)) {
    CreatePathBoxes(boxes, currentScreen);
}

// Saving comes first. The edits are children of the main window, not of this object, so they are
// deleted here explicitly.
TPathInputBox::~TPathInputBox() {
    SaveTexts();
    for (TBox& box : m_boxes)
        delete box.Edit.data();
}

void TPathInputBox::CreatePathBoxes(const TDynamicPathInputArray& boxes, int currentScreen) {
    m_boxes.reserve(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const RPathInput& r = boxes[i];
        const int index = static_cast<int>(i);
        TBox box;
        box.Screen = r.Screen;
        box.Hint = FromAnsi(r.Hint);
        const std::optional<std::string> stored =
            m_store.ReadString(settingname::PathInstall(index));
        // A missing or empty stored value falls back to the manual's default path.
        box.Path = stored && !stored->empty() ? *stored : r.PathDef;

        auto* edit = new QLineEdit(m_mainWindow);
        edit->setVisible(false);
        edit->setFrame(false);
        edit->setToolTip(box.Hint);
        QFont font = edit->font();
        // The font height follows the box: top 10 and bottom 30 give 19-pixel text. Degenerate
        // rectangles are clamped to a 1-pixel font and a zero size.
        font.setPixelSize(std::max(1, r.Bottom - r.Top - 1));
        edit->setFont(font);
        edit->setGeometry(r.Left, r.Top, std::max(0, r.Right - r.Left),
                          std::max(0, r.Bottom - r.Top));
        edit->setText(DisplayText(box.Path));
        edit->setMouseTracking(true);
        edit->installEventFilter(this);

        QAction* choose = edit->addAction(FolderIcon(), QLineEdit::TrailingPosition);
        choose->setToolTip(QStringLiteral("Выбрать папку"));
        // The lambdas capture the index, not the box, because boxes are moved into m_boxes after
        // this.
        connect(choose, &QAction::triggered, this, [this, index] { ChooseFolder(index); });
        // Only what the reader changes is read back; a text shown as loaded
        // keeps its stored name exactly.
        connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& text) {
            m_boxes[Index(index)].Path = ManualName(text);
        });

        box.Edit = edit;
        m_boxes.push_back(std::move(box));
    }
    // With no screen recorded as shown, the first ShowPathBoxes call only shows boxes.
    m_shownScreen = -1;
    ShowPathBoxes(currentScreen);
}

void TPathInputBox::ShowPathBoxes(int currentScreen) {
    for (TBox& box : m_boxes)
        if (box.Edit && box.Screen == currentScreen)
            box.Edit->setVisible(true);
    // A change to the screen already shown keeps its boxes.
    for (TBox& box : m_boxes)
        if (box.Edit && box.Screen == m_shownScreen && box.Screen != currentScreen)
            box.Edit->setVisible(false);
    m_shownScreen = currentScreen;
}

void TPathInputBox::HidePathBoxes(bool hide) {
    for (TBox& box : m_boxes)
        if (box.Edit && box.Screen == m_shownScreen)
            box.Edit->setVisible(!hide);
}

// The result comes from the first box on the shown screen. A backslash is appended unless the path
// already ends in a separator, so an empty path gives "\". The result is nullopt when that screen
// has no box.
std::optional<std::string> TPathInputBox::GetCurrentPath() const {
    for (const TBox& box : m_boxes) {
        if (box.Screen != m_shownScreen)
            continue;
        std::string path = box.Path;
        if (path.empty() || (path.back() != '\\' && path.back() != '/'))
            path += '\\';
        return path;
    }
    return std::nullopt;
}

void TPathInputBox::SaveTexts() {
    // Empty paths are written too, so a cleared box returns to its default at the next start.
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        m_store.WriteString(settingname::PathInstall(static_cast<int>(i)), m_boxes[i].Path);
}

void TPathInputBox::ChooseFolder(int index) {
    if (index < 0 || index >= BoxCount())
        return;
    TBox& box = m_boxes[Index(index)];
    QString start = DisplayText(box.Path);
    // The chooser opens at the box's folder only if that folder exists, else at home. An empty
    // result means nothing was chosen, and the box stays unchanged.
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::homePath();
    const QString chosen = m_chooseFolder(m_mainWindow, start);
    if (chosen.isEmpty())
        return;
    const QString folder = QDir::cleanPath(chosen);
    box.Path = ManualName(folder);
    // setText does not emit textEdited, so Path was set explicitly above.
    if (box.Edit)
        box.Edit->setText(QDir::toNativeSeparators(folder));
}

void TPathInputBox::SetHintsShown(bool shown) {
    for (TBox& box : m_boxes)
        if (box.Edit)
            box.Edit->setToolTip(shown ? box.Hint : QString());
}

bool TPathInputBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        emit mouseMovedOverBox();
    return QObject::eventFilter(watched, event);
}

} // namespace carmanual
