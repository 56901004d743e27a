#include "CWinApp.h"

#include "AfxIcons.h"
#include "AfxStrings.h"

#include <QByteArray>
#include <QCursor>
#include <QGuiApplication>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

CWinApp* g_pApp = nullptr;

// Decimal text that fits in 32 bits, signed or unsigned; anything else is no number.
bool ParseInt32(const std::string& text, UINT* pValue) {
    long long value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last)
        return false;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::uint32_t>::max())
        return false;
    *pValue = static_cast<UINT>(value);
    return true;
}

QString Key(const char* pszSection, const char* pszEntry) {
    return QString::fromUtf8(pszSection) + QLatin1Char('/') + QString::fromUtf8(pszEntry);
}

} // namespace

CWinApp* AfxGetApp() {
    return g_pApp;
}

CWinApp::CWinApp(const char* pszAppName)
    : m_strAppName(pszAppName != nullptr ? CString(pszAppName) : AfxLoadString(AFX_IDS_APP_TITLE)) {
    g_pApp = this;
}

CWinApp::~CWinApp() {
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

// Icons are the program's resources for the whole run: the handle is their number.
HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return AfxLoadIcon(nIDResource).isNull() ? HICON{} : static_cast<HICON>(nIDResource);
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode) {
    static const CommandEntry<CWinApp> messageMap[] = {
        {ID_FILE_NEW, &CWinApp::OnFileNew},
        {ID_FILE_OPEN, &CWinApp::OnFileOpen},
        {ID_APP_EXIT, &CWinApp::OnAppExit},
    };
    return DispatchCommand(this, messageMap, nID, nCode);
}

void CWinApp::OnFileNew() {
    OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {}

void CWinApp::SetRegistryKey(const char* pszRegistryKey) {
    // Another key is another file; writes still held go to the old one.
    m_pProfile.reset();
    m_strRegistryKey = pszRegistryKey != nullptr ? pszRegistryKey : "";
}

// Opened on first use rather than by SetRegistryKey, so that it reads the file
// as it is when the profile is first needed. Only the user's own file is read:
// no system-wide or maker-wide fallbacks.
QSettings* CWinApp::Profile() {
    if (m_strRegistryKey.empty() || m_strAppName.empty())
        return nullptr;
    if (!m_pProfile) {
        m_pProfile = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                 QString::fromStdString(m_strRegistryKey),
                                                 QString::fromStdString(m_strAppName));
        m_pProfile->setFallbacksEnabled(false);
    }
    return m_pProfile.get();
}

// TRUE when the file was replaced (or the write is held for later).
BOOL CWinApp::CommitProfile() {
    if (m_bHoldProfileWrites)
        return TRUE;
    m_pProfile->sync();
    if (m_pProfile->status() == QSettings::NoError)
        return TRUE;
    // The error stays with the object; the next use opens the file afresh.
    m_pProfile.reset();
    return FALSE;
}

void CWinApp::BeginProfileWrites() {
    m_bHoldProfileWrites = true;
}

BOOL CWinApp::EndProfileWrites() {
    m_bHoldProfileWrites = false;
    if (Profile() == nullptr)
        return FALSE;
    return CommitProfile();
}

CString CWinApp::GetProfileString(const char* pszSection, const char* pszEntry,
                                  const char* pszDefault) {
    CString strDefault = pszDefault != nullptr ? pszDefault : "";
    QSettings* pProfile = Profile();
    if (pProfile == nullptr)
        return strDefault;
    QVariant value = pProfile->value(Key(pszSection, pszEntry));
    if (!value.isValid())
        return strDefault;
    // A hand-edited value with a comma reads as a list; it is still one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    return value.toString().toStdString();
}

UINT CWinApp::GetProfileInt(const char* pszSection, const char* pszEntry, int nDefault) {
    QSettings* pProfile = Profile();
    if (pProfile == nullptr)
        return static_cast<UINT>(nDefault);
    QVariant value = pProfile->value(Key(pszSection, pszEntry));
    UINT nValue = 0;
    if (!value.isValid() || value.typeId() == QMetaType::QStringList ||
        !ParseInt32(value.toString().toStdString(), &nValue))
        return static_cast<UINT>(nDefault);
    return nValue;
}

BOOL CWinApp::WriteProfileString(const char* pszSection, const char* pszEntry,
                                 const char* pszValue) {
    return WriteProfileString(pszSection, pszEntry, CString(pszValue != nullptr ? pszValue : ""));
}

BOOL CWinApp::WriteProfileString(const char* pszSection, const char* pszEntry,
                                 const CString& strValue) {
    QSettings* pProfile = Profile();
    if (pProfile == nullptr)
        return FALSE;
    pProfile->setValue(Key(pszSection, pszEntry), QString::fromStdString(strValue));
    return CommitProfile();
}

BOOL CWinApp::WriteProfileInt(const char* pszSection, const char* pszEntry, int nValue) {
    QSettings* pProfile = Profile();
    if (pProfile == nullptr)
        return FALSE;
    pProfile->setValue(Key(pszSection, pszEntry), nValue);
    return CommitProfile();
}

void CWinApp::BeginWaitCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++m_nWaitCursorCount;
}

void CWinApp::EndWaitCursor() {
    if (m_nWaitCursorCount == 0)
        return;
    --m_nWaitCursorCount;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        QGuiApplication::restoreOverrideCursor();
}

CWaitCursor::CWaitCursor() : m_pApp(AfxGetApp()) {
    if (m_pApp != nullptr)
        m_pApp->BeginWaitCursor();
}

CWaitCursor::~CWaitCursor() {
    if (m_pApp != nullptr)
        m_pApp->EndWaitCursor();
}
