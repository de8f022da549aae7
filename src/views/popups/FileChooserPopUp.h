#pragma once
#include "FolderModel.h"
#include "PopUp.h"
#include "platform/FileChooser.h"

#include <QtQml/qqmlregistration.h>

class ButtonMDDialog;

// The app's own file chooser, where the platform has none: the folder's entries, the way up, a name
// field and the two buttons. A name may be relative to the folder shown or absolute; a name that is a
// folder opens it.
class FileChooserPopUp : public PopUp {
    Q_OBJECT
    Q_MOC_INCLUDE("views/ui/ButtonMDDialog.h")
    QML_ELEMENT
    QML_UNCREATABLE("opened by a screen that asks for a file")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool save READ save CONSTANT)
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(FolderModel* entries READ entries CONSTANT)
    Q_PROPERTY(ButtonMDDialog* acceptBtn READ acceptBtn CONSTANT FINAL)
    Q_PROPERTY(ButtonMDDialog* cancelBtn READ cancelBtn CONSTANT FINAL)
public:
    FileChooserPopUp(const FileRequest& request, FileChooser::Done done, QObject* parent = nullptr);
    ~FileChooserPopUp() override;
    QString look() const override { return QStringLiteral("FileChooserPopUp"); }
    void dismiss() override { cancel(); }

    // A tap on entry `row`: a folder opens, a file's name goes into the name field.
    Q_INVOKABLE void pick(int row);
    Q_INVOKABLE void up();
    void openFolder(const QString& path);
    // The name field's text, checked; on success the popup closes and reports the path.
    Q_INVOKABLE void accept();
    void cancel();

    QString title() const { return m_request.title; }
    bool save() const { return m_request.save; }
    QString folder() const { return m_folder; }
    bool canGoUp() const;
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString message() const { return m_message; }
    FolderModel* entries() const { return m_entries; }
    ButtonMDDialog* acceptBtn() const { return m_acceptBtn; }
    ButtonMDDialog* cancelBtn() const { return m_cancelBtn; }

signals:
    void folderChanged();
    void nameChanged();
    void messageChanged();

private:
    void finish(const std::optional<QString>& path);
    void setMessage(const QString& text);

    FileRequest m_request;
    FileChooser::Done m_done;
    QString m_folder;
    QString m_name;
    QString m_message;
    QString m_replaceAsked; // a file to write that exists: the second accept replaces it
    FolderModel* m_entries;
    ButtonMDDialog* m_acceptBtn;
    ButtonMDDialog* m_cancelBtn;
};
