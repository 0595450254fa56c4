// The entry of the upload module: the program looks it up by name once it has loaded the
// module (filetools/uploadloader.h).

#include "filetools/uploader.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSurfaceFormat>

// Qt Gui's own setter of the application-wide shared OpenGL context.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The web engine shares its OpenGL resources through the application-wide context. Qt's
// own way to have one is Qt::AA_ShareOpenGLContexts set before the application is made,
// which makes the context at every start: that loads the OpenGL libraries and makes the
// application about a tenth of a second slower to come up (10 ms against 120 ms here, with
// the software renderer), for a window few runs open. So the context is made here, as Qt
// would have made it, before the first browser; this is the one place that does it.
void shareOpenGLContexts()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

}  // namespace

extern "C" Q_DECL_EXPORT void Zararo_Show_Upload_Window()
{
    static const bool shared = (shareOpenGLContexts(), true);
    Q_UNUSED(shared);
    Uploader::Show();
}
