// The OpenGL 1.1 calls the browser's fixed-function emulation lacks or gets wrong, supplied for the web build:
// one display list recorder, 3-component texture coordinates, double vertices and the texture-mode fixes.
var LibraryWabbalonGl = {
  $wabbalonGl__deps: ['$GL', '$GLEmulation', '$GLImmediate', 'glEnable', 'glDisable', 'glBindTexture', 'glBegin',
                      'glEnd', 'glVertex3f', 'glTexCoord2f', 'glColor3f', 'glColor4f', 'glTexEnvi', 'glTexEnvf',
                      'glHint', 'glTexImage2D'],
  // Runs once the emulation has put its own versions in place, before the module's imports are bound.
  $wabbalonGl__postset: 'wabbalonGl.install();',
  $wabbalonGl: {
    lists: [null],
    recording: null,
    install: function() {
      // Calls made between glNewList and glEndList are kept for glCallList instead of run (GL_COMPILE).
      var recordable = function(real) {
        return function() {
          if (wabbalonGl.recording) wabbalonGl.recording.push([real, Array.prototype.slice.call(arguments)]);
          else real.apply(null, arguments);
        };
      };
      _glEnable = recordable(_glEnable);
      _glDisable = recordable(_glDisable);
      _glBindTexture = recordable(_glBindTexture);
      _glBegin = recordable(_glBegin);
      _glEnd = recordable(_glEnd);
      _glVertex3f = recordable(_glVertex3f);
      _glTexCoord2f = recordable(_glTexCoord2f);
      _glColor3f = recordable(_glColor3f);
      _glColor4f = recordable(_glColor4f);

      // The emulation takes the texture mode only from glTexEnvi.
      var texEnvf = _glTexEnvf;
      _glTexEnvf = function(target, pname, param) {
        if (pname == 0x2200 /* GL_TEXTURE_ENV_MODE */) _glTexEnvi(target, pname, param);
        else texEnvf(target, pname, param);
      };
      // WebGL knows no perspective-correction hint (its texturing is always perspective-correct).
      var hint = _glHint;
      _glHint = function(target, mode) {
        if (target != 0x0C50 /* GL_PERSPECTIVE_CORRECTION_HINT */) hint(target, mode);
      };
      // OpenGL 1.0's component count as internal format; WebGL wants the format's name.
      var texImage2D = _glTexImage2D;
      _glTexImage2D = function(target, level, internalFormat, width, height, border, format, type, pixels) {
        var named = internalFormat == 3 ? 0x1907 /* GL_RGB */ : internalFormat == 4 ? 0x1908 /* GL_RGBA */ : internalFormat;
        texImage2D(target, level, named, width, height, border, format, type, pixels);
      };
    },
  },

  // A context made through the HTML5 API does not start the emulation on its own.
  wabbalonStartGlEmulation__deps: ['$wabbalonGl', '$Browser'],
  wabbalonStartGlEmulation: function() {
    Module.useWebGL = true;
    GLImmediate.init();
  },

  glGenLists__deps: ['$wabbalonGl'],
  glGenLists: function(range) {
    var first = wabbalonGl.lists.length;
    for (var i = 0; i < range; ++i) wabbalonGl.lists.push([]);
    return first;
  },
  glNewList__deps: ['$wabbalonGl'],
  glNewList: function(list, mode) {
    wabbalonGl.lists[list] = [];
    wabbalonGl.recording = wabbalonGl.lists[list];
  },
  glEndList__deps: ['$wabbalonGl'],
  glEndList: function() {
    wabbalonGl.recording = null;
  },
  glCallList__deps: ['$wabbalonGl'],
  glCallList: function(list) {
    var calls = wabbalonGl.lists[list];
    if (!calls) return;
    for (var i = 0; i < calls.length; ++i) calls[i][0].apply(null, calls[i][1]);
  },

  // With a 2D texture bound the third coordinate does not take part in the lookup.
  glTexCoord3f__deps: ['glTexCoord2f'],
  glTexCoord3f: function(s, t, r) {
    _glTexCoord2f(s, t);
  },
  glVertex3d__deps: ['glVertex3f'],
  glVertex3d: function(x, y, z) {
    _glVertex3f(x, y, z);
  },
};

mergeInto(LibraryManager.library, LibraryWabbalonGl);
