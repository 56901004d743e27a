/*
 * Reads and empties the name list of a drop; DragFinish leaves the AfxDropFiles object itself
 * alone, since DropTarget::event passes the address of a local one.
 */
#include "AfxDragDrop.h"

#include <algorithm>
#include <cstring>

UINT DragQueryFileA(HDROP hDrop, UINT iFile, char* lpszFile, UINT cch) {
    if (hDrop == nullptr)
        return 0;
    if (iFile == 0xFFFFFFFF)
        return static_cast<UINT>(hDrop->m_aPaths.size());
    if (iFile >= hDrop->m_aPaths.size()) {
        if (lpszFile != nullptr && cch > 0)
            lpszFile[0] = '\0';
        return 0;
    }
    const CString& strPath = hDrop->m_aPaths[iFile];
    if (lpszFile == nullptr)
        return static_cast<UINT>(strPath.size());
    if (cch == 0)
        return 0;
    // The zero check above keeps cch - 1 from wrapping. A 10-byte name with cch 4 copies 3 bytes,
    // adds the null and returns 3.
    const std::size_t n = std::min<std::size_t>(strPath.size(), cch - 1);
    std::memcpy(lpszFile, strPath.data(), n);
    lpszFile[n] = '\0';
    return static_cast<UINT>(n);
}

void DragFinish(HDROP hDrop) {
    if (hDrop == nullptr)
        return;
    hDrop->m_aPaths.clear();
    hDrop->m_aPaths.shrink_to_fit();
}
