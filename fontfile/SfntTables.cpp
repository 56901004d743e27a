/*
 * Swaps the multi-byte fields of a freshly read structure in place, so each structure must be
 * converted exactly once: on a little-endian host a second call would undo the first.
 */
#include "fontfile/SfntTables.h"

#include "platform/ByteOrder.h"

namespace fontfile {

void ToHostOrder(OffsetTable* p) {
    p->sfntVersion = ntohl(p->sfntVersion);
    p->numTables = ntohs(p->numTables);
    p->searchRange = ntohs(p->searchRange);
    p->entrySelector = ntohs(p->entrySelector);
    p->rangeShift = ntohs(p->rangeShift);
}

// The tag stays as read: it is four single bytes, compared with memcmp, and has no byte order.
void ToHostOrder(TableDirectoryEntry* p) {
    p->checkSum = ntohl(p->checkSum);
    p->offset = ntohl(p->offset);
    p->length = ntohl(p->length);
}

void ToHostOrder(NameTableHeader* p) {
    p->format = ntohs(p->format);
    p->count = ntohs(p->count);
    p->stringOffset = ntohs(p->stringOffset);
}

void ToHostOrder(NameRecord* p) {
    // On a little-endian host the file's bytes 00 03 load as 0x0300 and become 3 here.
    p->platformID = ntohs(p->platformID);
    p->encodingID = ntohs(p->encodingID);
    p->languageID = ntohs(p->languageID);
    p->nameID = ntohs(p->nameID);
    p->length = ntohs(p->length);
    p->offset = ntohs(p->offset);
}

} // namespace fontfile
