#include "frontends/qt/file_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include "frontends/qt/qt_text.h"
#include "ui/file_choice.h"

namespace brisk {

QString QtFilePatterns(const std::string& pattern) {
  QStringList patterns;
  for (const QString& p : ToQString(pattern).split(u';', Qt::SkipEmptyParts)) {
    const QString trimmed = p.trimmed();
    if (trimmed.isEmpty()) continue;
    patterns.append(trimmed == QStringLiteral("*.*") ? QStringLiteral("*")
                                                     : trimmed);
  }
  if (patterns.isEmpty()) patterns.append(QStringLiteral("*"));
  return patterns.join(u' ');
}

QStringList QtNameFilters(const std::vector<FileFilter>& filters) {
  QStringList result;
  for (const FileFilter& f : filters) {
    result.append(ToQString(f.description) + QStringLiteral(" (") +
                  QtFilePatterns(f.pattern) + u')');
  }
  return result;
}

OpenFileChooser::OpenFileChooser(QWidget* parent,
                                 const OpenFileRequest& request)
    : QFileDialog(parent) {
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::DontConfirmOverwrite);
  setOption(QFileDialog::HideNameFilterDetails);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::AnyFile);
  setDefaultSuffix(QString());
  setWindowModality(Qt::ApplicationModal);

  const QStringList filters = QtNameFilters(request.filters);
  if (!filters.isEmpty()) {
    setNameFilters(filters);
    selectNameFilter(filters.first());
  }
  QString folder = request.initial_dir.empty() ? QDir::currentPath()
                                               : ToQString(request.initial_dir);
  if (!QFileInfo(folder).isDir()) folder = QDir::currentPath();
  setDirectory(folder);
  // A full path proposes its own folder; a bare name goes in `folder`.
  if (!request.file_name.empty()) selectFile(ToQString(request.file_name));
}

std::string OpenFileChooser::ChosenPath() const {
  const QStringList files = selectedFiles();
  if (files.isEmpty()) return std::string();
  return ToStdString(QFileInfo(files.first()).absoluteFilePath());
}

void OpenFileChooser::accept() {
  const QStringList files = selectedFiles();
  if (!files.isEmpty()) {
    const QFileInfo chosen(files.first());
    // A folder is opened by QFileDialog itself.
    if (!chosen.isDir()) {
      const std::string problem =
          ChosenFileProblem(ToStdString(chosen.absoluteFilePath()));
      if (!problem.empty()) {
        QMessageBox::warning(this, windowTitle(), ToQString(problem));
        return;
      }
    }
  }
  QFileDialog::accept();
}

std::optional<std::string> RunOpenFileChooser(QWidget* parent,
                                              const OpenFileRequest& request,
                                              QPointer<QDialog>* open_chooser) {
  OpenFileChooser chooser(parent, request);
  if (open_chooser != nullptr) *open_chooser = &chooser;
  const int result = chooser.exec();
  if (open_chooser != nullptr) *open_chooser = nullptr;
  if (result != QDialog::Accepted) return std::nullopt;
  std::string path = chooser.ChosenPath();
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace brisk
