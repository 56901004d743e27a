/*
 * Turns a flat resource table into a two-level tree of items, which lookups read and BuildQMenu
 * copies into Qt menus. Commands leave as WM_COMMAND along one of two paths: from each action's
 * own connection when BuildQMenu gets an owner, or from TrackPopupMenu after the popup closes. A
 * Qt menu is a snapshot: later changes to the items don't reach one already built.
 */
#include "CMenu.h"

#include "AfxWidgets.h"
#include "CWnd.h"
#include "resources/MenuTable.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QVariant>
#include <QWidget>

CMenu::~CMenu() = default;

BOOL CMenu::LoadMenu(UINT nIDResource) {
    const MenuResource* pResource = FindMenuResource(nIDResource);
    if (pResource == nullptr)
        return FALSE;
    // Cleared only once the resource is found, so a failed load keeps the old items.
    m_items.clear();
    CMenu* pPopup = nullptr;
    for (std::size_t i = 0; i < pResource->nCount; ++i) {
        const MenuResourceItem& row = pResource->pItems[i];
        Item item;
        item.nID = row.nID;
        item.bSeparator = row.pszText == nullptr ? TRUE : FALSE;
        item.strText = row.pszText != nullptr ? row.pszText : "";
        // A level 0 row opens a popup, and rows of other levels join the latest one. Levels 0, 1,
        // 1, 0, 1 give two popups with two items and one. Rows before the first level 0 row are
        // dropped.
        if (row.nLevel == 0) {
            item.pPopup = std::make_unique<CMenu>();
            pPopup = item.pPopup.get();
            m_items.push_back(std::move(item));
        } else if (pPopup != nullptr) {
            pPopup->m_items.push_back(std::move(item));
        }
    }
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    // Popups go with their items, so pointers from GetSubMenu dangle afterwards.
    m_items.clear();
    return TRUE;
}

UINT CMenu::GetMenuItemID(int nPos) const {
    if (nPos < 0 || static_cast<std::size_t>(nPos) >= m_items.size())
        return kMenuNotFound;
    const Item& item = m_items[static_cast<std::size_t>(nPos)];
    return item.pPopup ? kMenuNotFound : item.nID;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    if (nPos < 0 || static_cast<std::size_t>(nPos) >= m_items.size())
        return nullptr;
    return m_items[static_cast<std::size_t>(nPos)].pPopup.get();
}

const CMenu::Item* CMenu::FindItem(UINT nIDItem, UINT nFlags) const {
    // A position counts in this menu only; a command id is searched depth first and the first
    // match wins. Popups themselves are found only by position.
    if (nFlags & MF_BYPOSITION) {
        return nIDItem < m_items.size() ? &m_items[nIDItem] : nullptr;
    }
    for (const Item& item : m_items) {
        if (item.pPopup) {
            if (const Item* pFound = item.pPopup->FindItem(nIDItem, nFlags))
                return pFound;
        } else if (!item.bSeparator && item.nID == nIDItem) {
            return &item;
        }
    }
    return nullptr;
}

CMenu::Item* CMenu::FindItem(UINT nIDItem, UINT nFlags) {
    return const_cast<Item*>(static_cast<const CMenu*>(this)->FindItem(nIDItem, nFlags));
}

CString CMenu::GetMenuString(UINT nIDItem, UINT nFlags) const {
    const Item* pItem = FindItem(nIDItem, nFlags);
    return pItem != nullptr ? pItem->strText : CString();
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    // nCheck carries both the lookup mode and the new state: 0x0408 checks the item at a position.
    Item* pItem = FindItem(nIDCheckItem, nCheck);
    if (pItem == nullptr)
        return kMenuNotFound;
    const UINT nPrevious = pItem->bChecked ? MF_CHECKED : MF_UNCHECKED;
    pItem->bChecked = (nCheck & MF_CHECKED) ? TRUE : FALSE;
    return nPrevious;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    const Item* pItem = FindItem(nID, nFlags);
    if (pItem == nullptr)
        return kMenuNotFound;
    UINT nState = pItem->bChecked ? MF_CHECKED : MF_UNCHECKED;
    if (pItem->bSeparator)
        nState |= MF_SEPARATOR;
    if (pItem->pPopup)
        nState |= MF_POPUP;
    return nState;
}

void CMenu::BuildQMenu(QMenu* pMenu, CWnd* pOwner) const {
    for (const Item& item : m_items) {
        if (item.bSeparator) {
            pMenu->addSeparator();
        } else if (item.pPopup) {
            item.pPopup->BuildQMenu(pMenu->addMenu(QString::fromStdString(item.strText)), pOwner);
        } else {
            QAction* pAction = pMenu->addAction(QString::fromStdString(item.strText));
            // TrackPopupMenu and the frame's menu handler read the id back from here.
            pAction->setData(item.nID);
            if (item.bChecked) {
                pAction->setCheckable(true);
                pAction->setChecked(true);
            }
            if (pOwner != nullptr) {
                const UINT nID = item.nID;
                // The connection ends with the action, but pOwner is a raw pointer and must
                // outlive the menu.
                QObject::connect(pAction, &QAction::triggered, pAction, [pOwner, nID] {
                    pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), 0), 0);
                });
            }
        }
    }
}

// Either button picks an item, whatever nFlags says: Qt menus take both.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const CRect* lpRect) {
    (void)nFlags;
    (void)lpRect;
    // The owner's window can be destroyed while the menu is open (the menu
    // then closes, and may go with the window's widget): only a window that
    // is still there gets the command.
    const QPointer<QWidget> pOwner = pWnd != nullptr ? pWnd->m_pWidget : nullptr;
    const QPointer<QMenu> pMenu = new QMenu(pOwner);
    // No owner is passed, or the command would be sent twice.
    BuildQMenu(pMenu, nullptr);
    QAction* pChosen = pMenu->exec(QPoint(x, y));
    // Read before the delete, which destroys the action; afterwards pChosen is only compared with
    // null.
    const UINT nID = pChosen != nullptr ? pChosen->data().toUInt() : 0;
    delete pMenu.data();
    if (pChosen != nullptr && pOwner != nullptr && AfxOwnerOf(pOwner) == pWnd)
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), 0), 0);
    return TRUE;
}
