// The phone or window around the game: which way it is turned, and its sound.
//
// The canvas's box is the page's style alone (index.html): the shapes the game is laid out for,
// inside the screen's safe area, the rest letterboxed by the scenery behind it. What the style
// cannot do lives here:
// - a phone held sideways in a browser tab (which cannot lock the orientation) gets the "turn
//   your phone" cover, also at the first tap: the game then starts once the phone is upright, so
//   it is laid out for the shape it is played in;
// - the audio context is made (or resumed) inside the starting tap, before the game runs, and
//   handed to SDL, which plays through it: a context made later, once the game opens its sound,
//   may come after the browser's user activation has lapsed (iOS then keeps it silent). One
//   still suspended is resumed on the next touch, click or key.
'use strict';
window.RuvantaDevice = (function () {
  const sideways = window.matchMedia('(orientation: landscape) and (max-height: 500px) and (pointer: coarse)');
  let audio = null;

  function resumeAudio() {
    if (audio && audio.state !== 'running' && audio.state !== 'closed' && document.visibilityState === 'visible') {
      audio.resume().catch((e) => console.warn('ruvanta: the audio context did not resume: ' + e));
    }
  }

  // Inside a tap (or key) handler: makes the context the game's sound will use, or resumes it.
  // A page without Web Audio plays in silence.
  function startAudio(module) {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        console.warn('ruvanta: no Web Audio in this browser: playing without sound');
        return;
      }
      try {
        audio = new Context();
      } catch (e) {
        console.warn('ruvanta: no audio context (' + e + '): playing without sound');
        return;
      }
      // SDL takes the context it finds here instead of making its own.
      module.SDL2 = module.SDL2 || {};
      module.SDL2.audioContext = audio;
      // iOS unlocks a context only for a sound started inside the gesture: one silent sample.
      const silence = audio.createBufferSource();
      silence.buffer = audio.createBuffer(1, 1, audio.sampleRate);
      silence.connect(audio.destination);
      silence.start(0);
      for (const type of ['touchend', 'mousedown', 'pointerup', 'keydown']) {
        window.addEventListener(type, resumeAudio, { capture: true, passive: true });
      }
    }
    resumeAudio();
    console.log('ruvanta: audio context ' + audio.state + ' at the tap');
  }

  // Runs `start` now, or once the phone is turned upright when it is held sideways.
  function whenUpright(start) {
    if (!sideways.matches) {
      start();
      return;
    }
    const turned = () => {
      if (sideways.matches) return;
      sideways.removeEventListener('change', turned);
      start();
    };
    sideways.addEventListener('change', turned);
  }

  return { sideways, startAudio, whenUpright, get audio() { return audio; } };
})();
