// The calls the game makes to the site that hosts it. Each call is already on the console as
// a trace line ("host: ..."); these hooks are what the site does about it, and by default
// they only log. A portal replaces any of them, either before the game loads:
//   window.tarnwickHost = { showFullScreenAd: function () { ... } };
// or at any time after: Module.tarnwickHost.share = function (t1, t2, t3, t4, t5) { ... };
var Module = window.Module || {};
Module.tarnwickHost = Object.assign({
  showBannerAd: function (position) { console.info('tarnwick host hook: banner at position ' + position); },
  hideBannerAd: function () { console.info('tarnwick host hook: banner hidden'); },
  showFullScreenAd: function () { console.info('tarnwick host hook: full-screen advertisement'); },
  share: function (t1, t2, t3, t4, t5) { console.info('tarnwick host hook: share', [t1, t2, t3, t4, t5]); },
  // A page cannot close itself; a portal may take the player back to its own pages here.
  exitByBackKey: function () { console.info('tarnwick host hook: exit'); },
  // A photo the player took, as PNG bytes: offered as a download link under the game.
  offerPhoto: function (name, bytes) {
    var list = document.getElementById('photos');
    if (!list) return;
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    link.download = 'tarnwick-' + name;
    link.textContent = 'Save the photo';
    list.replaceChildren(link);
    console.info('tarnwick host hook: photo ' + name + ' offered as a download');
  }
}, window.tarnwickHost || {});
