// DurEdodu.glsl: the lighting shaders of Orvanel, in code blocks.
//
// The program compiles two shading programs from these blocks:
//   Gouraud (lit per vertex): vertexShader_PhongGouraud + calcPhongLighting,
//                             fragmentShader_PhongGouraud + applyTextureMap
//   Phong (lit per pixel):    vertexShader_PhongPhong,
//                             fragmentShader_PhongPhong + calcPhongLighting + applyTextureMap
// A block's text is compiled exactly as it stands, joined to the others of
// its list in that order, so each typed block starts with the version line
// and declares what the code blocks after it use.
//
// Both programs read the uniform blocks phGlobal and phLightArray from one
// buffer; their declarations below must stay identical in the two typed
// blocks that hold them, and every member must stay (std140 keeps them all
// active). Lines like these, outside blocks, are commentary.

#beginglsl vertexshader vertexShader_PhongGouraud
#version 330 core
// Gouraud shading: the lighting equation per vertex.

layout(std140) uniform phGlobal {
    vec3 GlobalAmbientColor;
    int NumLights;
    bool LocalViewer;
    bool EnableEmissive;
    bool EnableDiffuse;
    bool EnableAmbient;
    bool EnableSpecular;
    bool UseHalfwayVector;
};

struct phLight {
    bool IsEnabled;
    bool IsAttenuated;
    bool IsSpotLight;
    bool IsDirectional;
    vec3 Position;
    vec3 AmbientColor;
    vec3 DiffuseColor;
    vec3 SpecularColor;
    vec3 SpotDirection;
    float SpotCosCutoff;
    float SpotExponent;
    float ConstantAttenuation;
    float LinearAttenuation;
    float QuadraticAttenuation;
};

layout(std140) uniform phLightArray {
    phLight Lights[8];
};

uniform mat4 projectionMatrix;
uniform mat4 modelviewMatrix;

layout(location = 0) in vec3 vertPos;
layout(location = 1) in vec3 vertNormal;
layout(location = 3) in vec3 EmissiveColor;
layout(location = 4) in vec3 AmbientColor;
layout(location = 5) in vec3 DiffuseColor;
layout(location = 6) in vec3 SpecularColor;
layout(location = 7) in float SpecularExponent;
layout(location = 8) in float MaterialFlag;

out vec3 litColor;

vec3 calcPhongLighting(vec3 P, vec3 N, vec3 emissive, vec3 ambient, vec3 diffuse,
                       vec3 specular, float exponent);

void main() {
    vec4 eyePos = modelviewMatrix * vec4(vertPos, 1.0);
    // The model-view matrices hold translations and uniform scales only, so
    // the normal can go through the upper 3 x 3 block and be renormalised.
    vec3 eyeNormal = mat3(modelviewMatrix) * vertNormal;
    gl_Position = projectionMatrix * eyePos;
    litColor = calcPhongLighting(eyePos.xyz, eyeNormal, EmissiveColor, AmbientColor,
                                 DiffuseColor, SpecularColor, SpecularExponent);
}
#endglsl

#beginglsl fragmentshader fragmentShader_PhongGouraud
#version 330 core
// Gouraud shading: the colour lit at the vertices, interpolated.

in vec3 litColor;
out vec4 fragColor;

vec4 applyTextureMap(vec4 color);

void main() {
    fragColor = applyTextureMap(vec4(litColor, 1.0));
}
#endglsl

#beginglsl vertexshader vertexShader_PhongPhong
#version 330 core
// Phong shading: hands the eye-space position, normal and material to the
// fragment shader, which lights every pixel.

uniform mat4 projectionMatrix;
uniform mat4 modelviewMatrix;

layout(location = 0) in vec3 vertPos;
layout(location = 1) in vec3 vertNormal;
layout(location = 3) in vec3 EmissiveColor;
layout(location = 4) in vec3 AmbientColor;
layout(location = 5) in vec3 DiffuseColor;
layout(location = 6) in vec3 SpecularColor;
layout(location = 7) in float SpecularExponent;
layout(location = 8) in float MaterialFlag;

out vec3 eyePosition;
out vec3 eyeNormal;
out vec3 matEmissive;
out vec3 matAmbient;
out vec3 matDiffuse;
out vec3 matSpecular;
out float matExponent;

void main() {
    vec4 eyePos = modelviewMatrix * vec4(vertPos, 1.0);
    gl_Position = projectionMatrix * eyePos;
    eyePosition = eyePos.xyz;
    // Translations and uniform scales only: see vertexShader_PhongGouraud.
    eyeNormal = mat3(modelviewMatrix) * vertNormal;
    matEmissive = EmissiveColor;
    matAmbient = AmbientColor;
    matDiffuse = DiffuseColor;
    matSpecular = SpecularColor;
    matExponent = SpecularExponent;
}
#endglsl

#beginglsl fragmentshader fragmentShader_PhongPhong
#version 330 core
// Phong shading: the lighting equation per pixel.

layout(std140) uniform phGlobal {
    vec3 GlobalAmbientColor;
    int NumLights;
    bool LocalViewer;
    bool EnableEmissive;
    bool EnableDiffuse;
    bool EnableAmbient;
    bool EnableSpecular;
    bool UseHalfwayVector;
};

struct phLight {
    bool IsEnabled;
    bool IsAttenuated;
    bool IsSpotLight;
    bool IsDirectional;
    vec3 Position;
    vec3 AmbientColor;
    vec3 DiffuseColor;
    vec3 SpecularColor;
    vec3 SpotDirection;
    float SpotCosCutoff;
    float SpotExponent;
    float ConstantAttenuation;
    float LinearAttenuation;
    float QuadraticAttenuation;
};

layout(std140) uniform phLightArray {
    phLight Lights[8];
};

in vec3 eyePosition;
in vec3 eyeNormal;
in vec3 matEmissive;
in vec3 matAmbient;
in vec3 matDiffuse;
in vec3 matSpecular;
in float matExponent;

out vec4 fragColor;

vec3 calcPhongLighting(vec3 P, vec3 N, vec3 emissive, vec3 ambient, vec3 diffuse,
                       vec3 specular, float exponent);
vec4 applyTextureMap(vec4 color);

void main() {
    vec3 color = calcPhongLighting(eyePosition, eyeNormal, matEmissive, matAmbient,
                                   matDiffuse, matSpecular, matExponent);
    fragColor = applyTextureMap(vec4(color, 1.0));
}
#endglsl

#beginglsl codeblock calcPhongLighting
// The lighting equation, for a point P with normal N in eye space:
//
//   colour = [EnableEmissive] emissive + [EnableAmbient] GlobalAmbientColor * ambient
//          + sum over the enabled lights i < NumLights of att * spot *
//            ( [EnableAmbient] Li.AmbientColor * ambient
//            + [EnableDiffuse] Li.DiffuseColor * diffuse * max(N.l, 0)
//            + [EnableSpecular] [N.l > 0] Li.SpecularColor * specular * s^exponent )
//
// clamped to [0, 1]. The guards below keep every operation defined for any
// value the records can hold: no normalisation of a zero vector, no pow of
// 0 with an exponent <= 0 or of a negative base, no division by zero.

// v / |v|, or the zero vector for a zero v.
vec3 phSafeNormalize(vec3 v) {
    float len = length(v);
    return len > 0.0 ? v / len : vec3(0.0);
}

// x^e for x >= 0, with x^0 = 1 for every x (0^0 included). A negative
// exponent of a tiny base could overflow, so the result is bounded.
float phSafePow(float x, float e) {
    if (e == 0.0) {
        return 1.0;
    }
    if (x <= 0.0) {
        return e > 0.0 ? 0.0 : 1.0e30;
    }
    return min(pow(x, e), 1.0e30);
}

vec3 calcPhongLighting(vec3 P, vec3 N, vec3 emissive, vec3 ambient, vec3 diffuse,
                       vec3 specular, float exponent) {
    N = phSafeNormalize(N);
    vec3 color = vec3(0.0);
    if (EnableEmissive) {
        color += emissive;
    }
    if (EnableAmbient) {
        color += GlobalAmbientColor * ambient;
    }
    vec3 v = LocalViewer ? phSafeNormalize(-P) : vec3(0.0, 0.0, 1.0);
    int lights = clamp(NumLights, 0, 8);
    for (int i = 0; i < lights; i++) {
        if (!Lights[i].IsEnabled) {
            continue;
        }
        vec3 l;
        float att = 1.0;
        if (Lights[i].IsDirectional) {
            l = -Lights[i].Position;
        } else {
            vec3 toLight = Lights[i].Position - P;
            l = phSafeNormalize(toLight);
            if (Lights[i].IsAttenuated) {
                float d = length(toLight);
                float denominator = Lights[i].ConstantAttenuation + Lights[i].LinearAttenuation * d
                                    + Lights[i].QuadraticAttenuation * d * d;
                att = 1.0 / max(denominator, 1.0e-30);
            }
        }
        float spot = 1.0;
        if (Lights[i].IsSpotLight) {
            float c = dot(-l, phSafeNormalize(Lights[i].SpotDirection));
            spot = c < Lights[i].SpotCosCutoff ? 0.0 : phSafePow(max(c, 0.0), Lights[i].SpotExponent);
        }
        float NdotL = dot(N, l);
        vec3 term = vec3(0.0);
        if (EnableAmbient) {
            term += Lights[i].AmbientColor * ambient;
        }
        if (EnableDiffuse) {
            term += Lights[i].DiffuseColor * diffuse * max(NdotL, 0.0);
        }
        if (EnableSpecular && NdotL > 0.0) {
            float s;
            if (UseHalfwayVector) {
                s = max(dot(N, phSafeNormalize(l + v)), 0.0);
            } else {
                vec3 r = 2.0 * NdotL * N - l;
                s = max(dot(r, v), 0.0);
            }
            term += Lights[i].SpecularColor * specular * phSafePow(s, exponent);
        }
        color += min(att * spot, 1.0e30) * term;
    }
    // Whatever the inputs, every pixel gets a finite colour in [0, 1].
    bvec3 bad = bvec3(isnan(color.r) || isinf(color.r), isnan(color.g) || isinf(color.g),
                      isnan(color.b) || isinf(color.b));
    color = mix(color, vec3(1.0), bad);
    return clamp(color, 0.0, 1.0);
}
#endglsl

#beginglsl codeblock applyTextureMap
// Modulates a colour by the texture map while "applyTexture" is non-zero.
// The program sets it to 0, so colours pass unchanged.
uniform int applyTexture;
uniform sampler2D textureMap;

vec4 applyTextureMap(vec4 color) {
    if (applyTexture == 0) {
        return color;
    }
    ivec2 size = max(textureSize(textureMap, 0), ivec2(1));
    return color * texture(textureMap, gl_FragCoord.xy / vec2(size));
}
#endglsl
