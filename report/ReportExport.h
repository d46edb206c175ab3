#pragma once

#include <QString>

struct PreparedReport;

// Writes the report as a PDF, one half-sheet page per report page, drawn by the same renderer as the
// preview. Replaces FileName only once the whole file is written; raises EVtmError on failure.
void ExportPdf(const PreparedReport& Report, const QString& FileName);

// Writes the report's texts as one worksheet, each placed in a cell by its position on the page, the
// pages one below the other with a page break between them. Weights become numbers, not text. NUL
// characters are left out and a text longer than a cell holds (32,767 characters) is cut, ending in "…".
// Replaces FileName only once the whole file is written; raises EVtmError on failure.
void ExportXlsx(const PreparedReport& Report, const QString& FileName);
