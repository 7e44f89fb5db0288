#pragma once

#include <span>

#include "platform/core/status.h"
#include "platform/xbase/value.h"

// VALOR, VALORF, REDONDO, FCANTIDAD and FCANTCARACTER as the expression language calls them (report files name them),
// with their arguments checked: a wrong count or a non-number where a number is needed is an
// InvalidArgument naming the function, never a crash.
core::Result<xbase::Value> CallVALOR(std::span<const xbase::Value> args);
core::Result<xbase::Value> CallVALORF(std::span<const xbase::Value> args);
// REDONDO(value, total, decimals).
core::Result<xbase::Value> CallREDONDO(std::span<const xbase::Value> args);
// FCANTIDAD(text): the quantity a cook's text stands for; FCANTCARACTER(number): the other
// way round.
core::Result<xbase::Value> CallFCANTIDAD(std::span<const xbase::Value> args);
core::Result<xbase::Value> CallFCANTCARACTER(std::span<const xbase::Value> args);
