// The sail print: the 3D DXF writer's entities without blocks.
#include "output/writers/CSailPrintRenderer.h"

#include "output/writers/detail/WriterText.h"
#include "exchange/WriterFileError.h"
#include "platform/TextFile.h"

#include <cstdio>

// Writes a DXF drawing without block definitions. StartDocument leaves the ENTITIES section open,
// the inherited entity methods fill it, and EndDocument closes and commits it; the block calls in
// between do nothing.
CSailPrintRenderer::CSailPrintRenderer(const CString& path) : CDXFRenderer(path) {}

CSailPrintRenderer::~CSailPrintRenderer() = default;

int CSailPrintRenderer::StartDocument()
{
    if (!OpenDocument())
        return 0;
    std::FILE* f = m_file->Stream();
    std::fprintf(f, "999\n%s VeltStudio DXFWriter\n", writertext::OneLine(m_fileName.GetString()).c_str());
    std::fputs("0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n", f);
    // The first ENDSEC closes the BLOCKS section opened just above, which stays empty.
    std::fputs("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n", f);
    return 0;
}

int CSailPrintRenderer::EndDocument()
{
    if (!IsOpen())
        return 0;
    std::fputs("0\nENDSEC\n0\nEOF\n", m_file->Stream());
    exchange::CommitWriterFile(*m_file, m_fileName.GetString());
    // Released after the commit, which still needs the file object.
    m_file.reset();
    return 0;
}

void CSailPrintRenderer::StartBlock(CString, CString, Point3d, Point3d) {}

void CSailPrintRenderer::EndBlock(CString) {}
