#pragma once

namespace engine::gl {

// The first lines of every shader: GLSL 3.30 core natively, GLSL ES 3.00 for WebGL2 in the browser,
// where floats and ints need a stated precision.
#ifdef __EMSCRIPTEN__
#define ROOM_RUNNER_GLSL_VERSION "#version 300 es\nprecision highp float;\nprecision highp int;\n"
#else
#define ROOM_RUNNER_GLSL_VERSION "#version 330 core\n"
#endif

// Meshes drawn by instances: per vertex a position, normal and texture coordinate; per instance the
// model matrix (four columns) and a colour. Lit surfaces take the directional light and the ambient one,
// worked out per vertex: the shapes are low-poly with a diffuse light only, so the light across a face
// is the same as per pixel, for far less work in a software rasteriser. The light is folded into the
// colour there, so that a pixel interpolates one value fewer.
inline constexpr const char* kMeshVertexShader =
    ROOM_RUNNER_GLSL_VERSION R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = iColor;
    if (uLit == 1) {
        // The inverse transpose of a rotation times a scale along the axes is the matrix itself with
        // each column divided by its squared length.
        mat3 linear = mat3(model);
        vec3 squares = max(vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]),
                                dot(linear[2], linear[2])), vec3(1e-20));
        vec3 normal = normalize(linear * (aNormal / squares));
        vColor.rgb *= uAmbient + uLightColor * max(dot(normal, -uLightDirection), 0.0);
    }
}
)";

// Untextured surfaces (the white texture) skip the texture read, the dearest part of a pixel.
inline constexpr const char* kMeshFragmentShader = ROOM_RUNNER_GLSL_VERSION R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uTextured;
out vec4 fragColor;
void main() {
    fragColor = uTextured == 1 ? texture(uTexture, vUv) * vColor : vColor;
}
)";

// Ready-made triangles (text, particles, interface, sky): position, texture coordinate and colour.
inline constexpr const char* kFlatVertexShader =
    ROOM_RUNNER_GLSL_VERSION R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

inline constexpr const char* kFlatFragmentShader = ROOM_RUNNER_GLSL_VERSION R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::gl
