// A menu: a list of items (command id and text, a separator, or a popup with
// items of its own), loaded from a menu resource. The frame shows one as its
// menu bar; TrackPopupMenu shows a popup at a screen point.
#pragma once

#include "AfxTypes.h"
#include "CString.h"

#include <memory>
#include <vector>

class CWnd;
struct CRect;
class QMenu;

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT kMenuNotFound = 0xFFFFFFFF;

class CMenu {
public:
    struct Item {
        UINT nID = 0;    // 0 for a separator and for a popup
        CString strText; // empty for a separator; '&' marks the mnemonic
        BOOL bChecked = FALSE;
        BOOL bSeparator = FALSE;
        std::unique_ptr<CMenu> pPopup;
    };

    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    ~CMenu();

    // Fills the menu from menu resource nIDResource; FALSE when there is none.
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();

    UINT GetMenuItemCount() const { return static_cast<UINT>(m_items.size()); }
    // The command id at nPos; 0 for a separator, kMenuNotFound for a popup or a bad position.
    UINT GetMenuItemID(int nPos) const;
    CMenu* GetSubMenu(int nPos) const;
    CString GetMenuString(UINT nIDItem, UINT nFlags) const;
    // Sets or clears the check mark; returns the previous state or kMenuNotFound.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    const std::vector<Item>& Items() const { return m_items; }

    // Shows the popup with its top-left corner at screen point (x, y) and waits
    // until it closes; the chosen command goes to pWnd as WM_COMMAND before
    // this returns. Tests can answer the popup from a zero-time timer through
    // QApplication::activePopupWidget().
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const CRect* lpRect = nullptr);

    // Framework internals: fills a Qt menu with these items; each chosen item
    // sends its command to pOwner.
    void BuildQMenu(QMenu* pMenu, CWnd* pOwner) const;

private:
    // Finds an item by command id (searching popups) or by position.
    Item* FindItem(UINT nIDItem, UINT nFlags);
    const Item* FindItem(UINT nIDItem, UINT nFlags) const;

    std::vector<Item> m_items;
};
