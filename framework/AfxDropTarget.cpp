#include "AfxDropTarget.h"

#include "AfxDragDrop.h"
#include "AfxWidgets.h"
#include "CWnd.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <utility>

namespace {

const char kDropTargetName[] = "qoltDropTarget";

QEvent::Type DropFilesType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// The names of one drop on their way from the drop to the window's handler.
class DropFilesEvent : public QEvent {
public:
    explicit DropFilesEvent(std::vector<CString> paths)
        : QEvent(DropFilesType()), m_aPaths(std::move(paths)) {}
    std::vector<CString> m_aPaths;
};

// The path of a file: URL on this machine, as the file system spells it;
// false for any other URL.
bool LocalFilePath(const QUrl& url, QByteArray* pPath) {
    if (url.scheme() != QLatin1String("file") || !url.path().startsWith(u'/'))
        return false;
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return false;
    // The bytes of the name as the file system has them, also when they are
    // not valid UTF-8 (the URL keeps such bytes percent-encoded).
    if (pPath != nullptr)
        *pPath = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return true;
}

// Whether a drag offers a local file, from its URL list as the source sends
// it, read only up to the first local file: a drag of many files is not
// converted whole while the pointer moves over the window.
bool OffersLocalFile(const QMimeData* pData) {
    const QString uriList = QStringLiteral("text/uri-list");
    if (pData == nullptr || !pData->hasFormat(uriList))
        return false;
    const QByteArray list = pData->data(uriList);
    for (qsizetype start = 0; start < list.size();) {
        qsizetype end = list.indexOf('\n', start);
        if (end < 0)
            end = list.size();
        const QByteArray line = list.sliced(start, end - start).trimmed();
        start = end + 1;
        if (!line.isEmpty() && !line.startsWith('#') &&
            LocalFilePath(QUrl(QString::fromUtf8(line)), nullptr))
            return true;
    }
    return false;
}

// The action a drop of files is taken with: a copy, or a link where the
// source offers no copy. Never a move: the source would delete files that
// the program only reads.
Qt::DropAction FileDropAction(Qt::DropActions possible) {
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

// Watches the drag events of one widget. The handler runs after the drop has
// returned: a drag source waits for the drop to finish, and the handler may
// run long.
class DropTarget : public QObject {
public:
    explicit DropTarget(QWidget* pWidget) : QObject(pWidget), m_pWidget(pWidget) {
        setObjectName(kDropTargetName);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        (void)pWatched;
        switch (pEvent->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* pDrag = static_cast<QDragMoveEvent*>(pEvent);
            // Whether the drag carries files is learnt once, when it enters,
            // from its first local file: the names are converted at the drop.
            if (pEvent->type() == QEvent::DragEnter)
                m_bCarriesFiles = OffersLocalFile(pDrag->mimeData());
            const Qt::DropAction action = Takes(pDrag);
            if (action == Qt::IgnoreAction) {
                pDrag->ignore();
            } else {
                pDrag->setDropAction(action);
                pDrag->accept();
            }
            return true;
        }
        case QEvent::DragLeave:
            m_bCarriesFiles = false;
            return true;
        case QEvent::Drop: {
            auto* pDrop = static_cast<QDropEvent*>(pEvent);
            std::vector<CString> paths = AfxLocalFilePaths(pDrop->mimeData());
            m_bCarriesFiles = !paths.empty();
            const Qt::DropAction action = Takes(pDrop);
            m_bCarriesFiles = false;
            if (action == Qt::IgnoreAction) {
                pDrop->ignore();
                return true;
            }
            pDrop->setDropAction(action);
            pDrop->accept();
            QCoreApplication::postEvent(this, new DropFilesEvent(std::move(paths)));
            return true;
        }
        default:
            return false;
        }
    }

    bool event(QEvent* pEvent) override {
        if (pEvent->type() != DropFilesType())
            return QObject::event(pEvent);
        CWnd* pWnd = AfxOwnerOf(m_pWidget);
        if (pWnd == nullptr)
            return true;
        AfxDropFiles drop{std::move(static_cast<DropFilesEvent*>(pEvent)->m_aPaths)};
        const std::function<void()> fnDefault = [] {};
        pWnd->RunHandler([&] { pWnd->OnDropFiles(&drop); }, &fnDefault);
        return true;
    }

private:
    // The action this widget takes the drag with now; a disabled window (a
    // load is running) takes nothing.
    Qt::DropAction Takes(const QDropEvent* pDrop) const {
        if (m_pWidget == nullptr || !m_pWidget->isEnabled() || AfxRefusesInput(m_pWidget) ||
            !m_bCarriesFiles)
            return Qt::IgnoreAction;
        return FileDropAction(pDrop->possibleActions());
    }

    QPointer<QWidget> m_pWidget;
    bool m_bCarriesFiles = false; // the drag over the widget now carries local files
};

} // namespace

void AfxSetDropTarget(QWidget* pWidget, bool bAccept) {
    auto* pTarget = pWidget->findChild<DropTarget*>(kDropTargetName, Qt::FindDirectChildrenOnly);
    if (bAccept && pTarget == nullptr) {
        pTarget = new DropTarget(pWidget);
        pWidget->installEventFilter(pTarget);
    } else if (!bAccept && pTarget != nullptr) {
        delete pTarget; // a drop already on its way goes with it
    }
    pWidget->setAcceptDrops(bAccept);
}

std::vector<CString> AfxLocalFilePaths(const QMimeData* pData) {
    std::vector<CString> paths;
    if (pData == nullptr || !pData->hasUrls())
        return paths;
    QByteArray path;
    for (const QUrl& url : pData->urls())
        if (LocalFilePath(url, &path))
            paths.emplace_back(path.constData(), static_cast<std::size_t>(path.size()));
    return paths;
}
