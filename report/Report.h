#pragma once
// The report engine: template -> prepared pages -> painting (preview, printer, PDF).
namespace report {}
