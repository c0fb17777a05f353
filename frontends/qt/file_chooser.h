#ifndef BRISK_FRONTENDS_QT_FILE_CHOOSER_H_
#define BRISK_FRONTENDS_QT_FILE_CHOOSER_H_

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "ui/host.h"

class QWidget;

namespace brisk {

// The file patterns of a filter as QFileDialog takes them: ';' separated
// patterns become blank separated, and "*.*" becomes "*", since on Linux
// "*.*" would miss the names without a dot that it is meant to match.
QString QtFilePatterns(const std::string& pattern);

// One name filter per entry, in order: the description as shown, followed
// by the patterns in parentheses. The chooser hides the parenthesised end, so
// the user reads the description exactly as given.
QStringList QtNameFilters(const std::vector<FileFilter>& filters);

// The open-file chooser: Qt's own (non-native) dialog, so that it looks and
// behaves the same on every desktop. It accepts the name of a file that does
// not exist yet, but only in a folder that exists (ChosenFileProblem, whose
// message it shows otherwise); it asks no overwrite question and adds no
// extension.
class OpenFileChooser : public QFileDialog {
  Q_OBJECT

 public:
  OpenFileChooser(QWidget* parent, const OpenFileRequest& request);

  // The full absolute path of the chosen file; valid after exec() returned
  // QDialog::Accepted.
  std::string ChosenPath() const;

 public slots:
  void accept() override;
};

// Runs the chooser modally over `parent`; `open_chooser`, when given, points
// at the chooser while it is open (so that it can be closed from outside).
// Returns the chosen full path, or nullopt when it was cancelled.
std::optional<std::string> RunOpenFileChooser(
    QWidget* parent, const OpenFileRequest& request,
    QPointer<QDialog>* open_chooser = nullptr);

}  // namespace brisk

#endif  // BRISK_FRONTENDS_QT_FILE_CHOOSER_H_
