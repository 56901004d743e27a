// The network-to-host conversions (ntohl, ntohs) that turn the big-endian
// fields of font files into host order.
#pragma once

#include <arpa/inet.h>
